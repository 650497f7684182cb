// The finishing of a new level's board: the runs it starts with are broken up, and the pre-level
// boosters are placed at the first idle moment.
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/UniformRandom.h"
#include "leveldata/ExtraData.h"
#include "modules/sound/LSSoundHelper.h"
#include "platform/Debugger.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;
using PieceType = PieceDefinition::PieceType;

// FindMatchAndReplace changes at most one cell per call, and the search then starts over, because
// a new colour can complete a run with cells the scan has already passed. The loop ends at the
// first scan that changes nothing. After kStartMatchLimit changes it gives up with a log entry,
// and the board keeps whatever runs it still has.
void GameManager::EliminateStartMatch(const FixedColorMap& fixedDict) {
    for (int calls = 0; calls < kStartMatchLimit; ++calls)
        if (!FindMatchAndReplace(fixedDict)) return;
    engine::Log::Error("Failed to eliminate pre-start match.");
}

bool GameManager::FindMatchAndReplace(const FixedColorMap& fixedDict) {
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
            if (Board* bd = Item(x, y); bd && ReplaceMatch(bd, fixedDict)) return true;
    return false;
}

// The map decides what may change. A cell without an entry becomes a NORMAL piece of a new colour,
// one entered as false keeps its kind and changes only its colour, and one entered as true is left
// alone. A run is therefore broken through its cells that are not fixed; one made only of fixed
// cells stays and does not cause another scan.
bool GameManager::ReplaceMatch(Board* bd, const FixedColorMap& fixedDict) {
    if (!bd->IsMatchable() || bd->PD()->pieceType == PieceType::TRAILER_PAW) return false;
    const int c = bd->ColorIndex();
    auto found = fixedDict.find(CellIndex(bd));
    const bool inMap = found != fixedDict.end();
    const bool fixed = inMap && found->second;
    auto recolour = [&] {
        if (!inMap) {
            bd->ResetPiece(GetPieceDefinition(PieceType::NORMAL), GetRandomColorIndex(c));
            return true;
        }
        bd->ResetPiece(bd->PD(), GetRandomColorIndex(c));
        if (bd->PD()->pieceType != PieceType::TIME_BOMB || !CurrentLevel || !CurrentLevel->boardDatas)
            return true;
        // A new colour must not cost the bomb the countdown its entry gave it.
        const size_t k = static_cast<size_t>((HEIGHT - 1 - bd->Y()) * WIDTH + bd->X());
        // The level data counts rows from the other end of y: x 2 in row HEIGHT - 1 is entry 2,
        // while y 0 lies in the last WIDTH entries.
        const auto& datas = *CurrentLevel->boardDatas;
        if (k >= datas.size() || !datas[k].entityDatas) return true;
        for (const Data::EntityData& entry : *datas[k].entityDatas)
            if (entry.layer == static_cast<int>(Board::LAYER::PIECE))
                bd->Piece()->FallBackTime(
                    ExtraDataWithFallbackTime::Parse(entry.param.value_or("")).fallbackTime);
        return true;
    };
    if (GetRowMatchableBoards(bd, c, SLF_DIRECTION::NONE).size() > 1 && !fixed) return recolour();
    if (GetColMatchableBoards(bd, c, SLF_DIRECTION::NONE).size() > 1 && !fixed) return recolour();
    return false;
}

// The flag alone is not enough: the previous step must have been the idle one, so pieces are not
// placed in the middle of a chain.
bool GameManager::NeedBoosterCheck() const {
    return needBoosterCheck && prevState == PUMP_STATE::IDLE;
}

void GameManager::UpdateBoosters() {
    if (!needBoosterCheck) return;
    if (boosterPieces.empty()) {
        // Nothing waits to be placed: later idle frames need not ask again.
        needBoosterCheck = false;
        return;
    }
    OrvModule::LSSound::LSSoundHelper::Play("make_item");
    auto eligible = [](const Board* bd) {
        const PanelDefinition* pnd = bd->PND();
        return !bd->IsPortal() && !bd->HasCage() && pnd &&
               pnd->panelType == PanelDefinition::PanelType::BASIC;
    };
    std::vector<Board*> cells;
    for (Board* bd : boardList)
        if (eligible(bd) && (!bd->IsFilled() || bd->PD()->pieceType == PieceType::NORMAL))
            cells.push_back(bd);
    engine::UniformRandom::Shuffle(cells.begin(), cells.end());
    // Special pieces are overwritten only when empty and NORMAL cells run short, and they join
    // behind the shuffled ones. With three boosters and two such cells, both are used first, then
    // the first eligible special in board order.
    if (cells.size() < boosterPieces.size())
        for (Board* bd : boardList) {
            if (!eligible(bd) || !bd->IsFilled()) continue;
            switch (bd->PD()->pieceType) {
                case PieceType::BOMB:
                case PieceType::VERTICAL:
                case PieceType::HORIZONTAL:
                case PieceType::SPECIAL_FIVE:
                    cells.push_back(bd);
                    break;
                default:
                    break;
            }
        }
    Debugger::Assert(cells.size() >= 3, "부스터를 셋팅할 블럭이 없어용");
    Debugger::Assert(cells.size() >= boosterPieces.size(),
                     "GameManager.UpdateBoosters : " + std::to_string(boosterPieces.size() - cells.size()) +
                         " booster pieces find no cell and are not placed.");
    // The smaller count keeps the loop inside both lists; with too few cells, the boosters at the
    // end of the list are dropped.
    const size_t placed = std::min(cells.size(), boosterPieces.size());
    for (size_t i = 0; i < placed; ++i) {
        Board* bd = cells[i];
        PieceDefinition* pd = GetPieceDefinition(boosterPieces[i]);
        if (!pd) {
            Debugger::Assert(false, "GameManager.UpdateBoosters : piece type " +
                                        std::to_string(boosterPieces[i]) +
                                        " is not registered; the booster is not placed.");
            // The cell paired with the unknown type is passed over as well; the next booster takes
            // the next cell.
            continue;
        }
        const int color = pd->pieceType == PieceType::SPECIAL_FIVE ? 0 : bd->ColorIndex();
        bd->ResetPiece(pd, color);
        if (EffectManager* effects = EffectManager::ins.get_if())
            effects->ShowEffect(bd->Piece()->Position(), "ReadyBlockAppear", 0.5f);
    }
    // The booster list stays filled, so only this flag keeps a later idle frame from placing the
    // same pieces again. ContinueGame assigns a new list before it raises the flag.
    needBoosterCheck = false;
}
