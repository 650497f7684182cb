/*
 * Rules of the pieces that clear a row or a column: which run creates one, what it hits when set
 * off, and what two of them do together. Both kinds go through PerformLine, which calls
 * PerformLinePower once for each of two opposite directions; that gathers the cells and
 * DestroyBySequencial hits them with growing delays. A combined pair runs as a routine that sends
 * lines in all four directions from one cell.
 */
#include "board/LinePiece.h"

#include <cstdlib>
#include <string>

#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/SLFRelay.h"
#include "engine/core/Routine.h"
#include "modules/sound/LSSoundHelper.h"
#include "screens/ItemHandler.h"
#include "specials/EffectManager.h"

using OrvModule::LSSound::LSSoundHelper;

// Static, so one callback serves all line pieces; it may be empty and is tested before the call.
std::function<void()> LinePiece::OnAchieveQuest;

namespace {

bool IsLineKind(PieceDefinition* pd) {
    return pd && (pd->pieceType == PieceDefinition::PieceType::HORIZONTAL ||
                  pd->pieceType == PieceDefinition::PieceType::VERTICAL);
}

// A caged fish does not count: its cell is hit like any other and the line runs on past it.
bool IsUncagedJollyFish(Board* bd) {
    PieceDefinition* pd = bd && bd->IsFilled() ? bd->PD() : nullptr;
    return pd && !bd->HasCage() &&
           (pd->pieceType == PieceDefinition::PieceType::JOLLYFISH ||
            pd->pieceType == PieceDefinition::PieceType::JOLLYFISH_2);
}

}  // namespace

int LinePiece::OnPieceDestroy(GamePiece*, bool, PieceDefinition*) {
    if (OnAchieveQuest) OnAchieveQuest();
    return destroyScore;
}

bool LinePiece::Match(Board*& bd, std::vector<Board*>& linkX, std::vector<Board*>& linkY, int& score) {
    // A row run of four makes the column-clearing piece, a column run of four the row-clearing one.
    const std::vector<Board*>& run = pieceType == PieceType::VERTICAL ? linkX : linkY;
    // The lists leave bd itself out: three linked cells and bd make the run of four.
    if (run.size() < 3) {
        score = 0;
        return false;
    }
    return SpecialBirth(bd, linkX, linkY, score);
}

void LinePiece::PerformLinePower(Board* bd, SLF_DIRECTION dir) {
    if (!bd) return;
    std::vector<Board*> boards = bd->GetBoardsInDirection(dir, -1);
    if (!ItemHandler::IsHammerUsing) RemoveNearJollyFish(boards, bd);
    DestroyBySequencial(boards, sequenceDelay(), startDelay());
}

// Drops uncaged fish on bd or directly beside it. With bd at (3,4), a fish at (3,5) is 1 away and
// goes; one at (3,6) is 2 away and stays. A dropped fish is neither hit nor able to stop the line,
// and the cells behind it move up one place, so they are hit one step sooner.
void LinePiece::RemoveNearJollyFish(std::vector<Board*>& boards, Board* bd) {
    std::erase_if(boards, [bd](Board* cell) {
        if (!IsUncagedJollyFish(cell)) return false;
        const Point a = cell->PT(), b = bd->PT();
        return std::abs(a.x - b.x) + std::abs(a.y - b.y) < 2;
    });
}

// The delay follows the place in the list: with start 0.1 and step 0.05, the third cell is hit
// after 0.2. A skipped cell still uses up its place, so the rhythm holds. An uncaged fish takes
// the hit and ends the line, unless it is already waiting to be destroyed, as the skip comes
// first.
void LinePiece::DestroyBySequencial(const std::vector<Board*>& boards, float step, float start) {
    for (size_t i = 0; i < boards.size(); ++i) {
        Board* cell = boards[i];
        if (!cell || cell->State() == Board::STATE::WAIT_DESTROY) continue;
        // Asked before Hit, so the answer rests on what the cell held when the line reached it.
        const bool stops = IsUncagedJollyFish(cell);
        cell->Hit(false, true, static_cast<float>(i) * step + start, false, this, false, -1, nullptr);
        if (stops) break;
    }
}

void LinePiece::PerformLine(GamePiece* gp, bool isHorizontal) {
    Board* bd = gp ? gp->Owner() : nullptr;
    if (!bd) return;
    GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::LINE, -1);
    LSSoundHelper::Play("special_stripe01");
    if (EffectManager* effects = EffectManager::ins.get_if()) {
        if (isHorizontal)
            effects->ShowHorizontalLineEffect(bd->Position(), bd->ColorIndex(), false);
        else
            effects->ShowVerticalLineEffect(bd->Position(), bd->ColorIndex(), false);
    }
    PerformLinePower(bd, isHorizontal ? SLF_DIRECTION::LEFT : SLF_DIRECTION::UP);
    PerformLinePower(bd, isHorizontal ? SLF_DIRECTION::RIGHT : SLF_DIRECTION::DOWN);
}

void HorizontalPiece::PerformPower(GamePiece* gp) {
    PerformLine(gp, true);
}

void VerticalPiece::PerformPower(GamePiece* gp) {
    PerformLine(gp, false);
}

std::shared_ptr<std::vector<Board*>> HorizontalPiece::GetMatchedBoards(
    std::shared_ptr<std::vector<Board*>>, std::shared_ptr<std::vector<Board*>> linkY) {
    // Crosswise as in Match: the row piece answers the column run. The caller's own list is handed
    // back, not a copy, and a short or null run gives an empty list, never null.
    if (linkY && linkY->size() >= 3) return linkY;
    return std::make_shared<std::vector<Board*>>();
}

std::shared_ptr<std::vector<Board*>> VerticalPiece::GetMatchedBoards(
    std::shared_ptr<std::vector<Board*>> linkX, std::shared_ptr<std::vector<Board*>>) {
    if (linkX && linkX->size() >= 3) return linkX;
    return std::make_shared<std::vector<Board*>>();
}

bool LinePiece::IsCombinable(GamePiece*, GamePiece* other) {
    return other && IsLineKind(other->PD());
}

// Answers startDelay without waiting for the routine to finish.
float LinePiece::PerformCombinationPower(Board* from, Board* to, GamePiece* gp, GamePiece* other) {
    // The pair's own goal counts like a special's, then each line piece's.
    GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::LINE_LINE, -1);
    GainMissionBlock(gp, SPEPCIAL_JEWEL_TYPE::LINE, -1);
    GainMissionBlock(other, SPEPCIAL_JEWEL_TYPE::LINE, -1);
    StartRoutine(CoPerformCombinationPower(from, to, gp, other));
    return startDelay();
}

engine::Routine LinePiece::CoPerformCombinationPower(Board* from, Board* to, GamePiece* gp,
                                                     GamePiece* other) {
    // The routine belongs to its level: after a reset or a left scene the cells are another board's.
    const uint64_t generation = GameManager::LevelGeneration();
    (void)gp;
    // Colours are read before the hits and the wait, while both pieces are still in their cells.
    const int otherColor = other ? other->ColorIndex() : 0;
    const bool toIsVertical = to->PD() && to->PD()->pieceType == PieceType::VERTICAL;
    // The column effect takes the colour of to when that piece is vertical, otherwise that of
    // from, even if both are horizontal.
    const int verticalColor = toIsVertical ? to->ColorIndex() : from->ColorIndex();
    const int horizontalColor = toIsVertical ? from->ColorIndex() : to->ColorIndex();

    from->Hit(false, false, 0.1f, false, nullptr, false, -1, nullptr);
    to->Hit(false, false, 0.1f, false, nullptr, false, -1, nullptr);
    // All four lines start at to whatever the two kinds are, so two row pieces clear a column as
    // well.
    PerformLinePower(to, SLF_DIRECTION::UP);
    PerformLinePower(to, SLF_DIRECTION::DOWN);
    PerformLinePower(to, SLF_DIRECTION::LEFT);
    PerformLinePower(to, SLF_DIRECTION::RIGHT);
    LSSoundHelper::Vibrate(20, OrvModule::LSSound::Vibration::IOSVibrationType::HEAVY);
    if (EffectManager* effects = EffectManager::ins.get_if()) {
        effects->ShowVerticalLineEffect(to->Position(), verticalColor, false);
        effects->ShowHorizontalLineEffect(to->Position(), horizontalColor, false);
    }
    LSSoundHelper::Play("special_stripe02");
    co_await engine::WaitSeconds(0.1f);

    if (generation != GameManager::LevelGeneration()) co_return;
    if (GameManager* gm = GM()) gm->IncreaseScore(50, to->PT(), otherColor);
}
