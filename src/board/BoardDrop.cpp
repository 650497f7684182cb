// Gravity and refill on one cell: pulling a piece from the feeding cell, a diagonal or a creator,
// spawning at a column's entry, and starting the fall of what arrived.
#include <algorithm>
#include <memory>

#include "board/Block.h"
#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "obstacles/PortalLayer.h"
#include "platform/Debugger.h"
#include "specials/Creator.h"
#include "specials/SpecialCreator.h"

using Larkspire::Diagnostics::Debugger;

namespace {

enum class PortalKind { IN, OUT };

bool IsPortalOf(const Board& bd, PortalKind kind) {
    return PortalTypeOf(&bd) == (kind == PortalKind::IN ? PORTAL_TYPE::IN : PORTAL_TYPE::OUT);
}

bool LetsPiecesThrough(const Board& bd) {
    PanelDefinition* pnd = bd.PND();
    return pnd && pnd->LetsPiecesThrough();
}

// The piece rule objects, last registered first; the first that offers a definition at pt wins.
PieceDefinition* FindSpawnableDefinition(const GameManager& gm, Point pt) {
    for (auto it = gm.PieceIndices.rbegin(); it != gm.PieceIndices.rend(); ++it) {
        PieceDefinition* rule = gm.GetPieceDefinition(*it);
        if (!rule) continue;
        if (PieceDefinition* pd = rule->GetSpawnableDefinition(pt)) return pd;
    }
    return nullptr;
}

// Last resort of the spawn paths. With no NORMAL rule registered it asserts and spawns nothing.
void SpawnNormal(Board& bd) {
    GameManager* gm = bd.GM();
    PieceDefinition* normal = gm->GetPieceDefinition(PieceDefinition::PieceType::NORMAL);
    Debugger::Assert(normal != nullptr, "Board.StealPiece : NORMAL piece is not registered.");
    if (normal) bd.SpawnPiece(normal, gm->GetRandomColorIndex(-1));
}

// A column's entry cell: false when the level does not spawn in this column.
bool SpawnAtEntry(Board& bd) {
    GameManager* gm = bd.GM();
    const int x = bd.X();
    const auto& level = gm->CurrentLevel;
    // No column list lets every column spawn, while an empty list lets none. With {0, 2}, column 1
    // gets false and StealPiece reports that nothing arrived.
    if (level && level->defaultSpawnColumn) {
        const std::vector<int>& columns = *level->defaultSpawnColumn;
        if (std::find(columns.begin(), columns.end(), x) == columns.end()) return false;
    }
    PieceDefinition* pd = FindSpawnableDefinition(*gm, bd.PT());
    if (!pd) {
        SpawnNormal(bd);
        return true;
    }
    // Asked even when a preset wins, so the colour bag draws the same whatever the presets are.
    int color = pd->GetColorIndex();
    if (SpecialCreator* creator = gm->PreSpecialCreatorList[static_cast<size_t>(x)].get_if()) {
        // The column's queue head is the dispenser's setting value; it stays for the next spawn.
        const std::deque<int>& queue = gm->PrePieceList[static_cast<size_t>(x)];
        // Settings in the queue count from 1, so a head of 3 reserves index 2. An empty queue
        // falls back on the creator's own type index.
        bd.ReserveSpecialCreatorSpawn(creator, queue.empty() ? creator->TypeIndex() : queue.front() - 1);
        SpawnNormal(bd);
        return true;
    }
    // Preset colours also count from 1: a head of 4 spawns colour index 3. The entry is popped
    // here, unlike the dispenser's, and a spent queue leaves the rule's own colour.
    if (x < static_cast<int>(gm->PrePieceList.size())) {
        std::deque<int>& queue = gm->PrePieceList[static_cast<size_t>(x)];
        if (!queue.empty()) {
            color = queue.front() - 1;
            queue.pop_front();
        }
    }
    bd.SpawnPiece(pd, color);
    return true;
}

// The creator must have passed IsCreator(), since its definition is read unchecked. A special
// creator reserves and then spawns NORMAL; a plain one does so when no rule offers a definition
// for this cell.
void SpawnFromCreator(Board& bd, const Board& creator) {
    bool spawned = false;
    BoardPanel* panel = creator.Panel();
    Panel* front = panel->GetPanel(BoardPanel::TYPE::FRONT);
    if (creator.PND()->panelType == PanelDefinition::PanelType::SPECIAL_CREATOR)
        // The cell's colour index is the dispenser's setting number.
        bd.ReserveSpecialCreatorSpawn(dynamic_cast<SpecialCreator*>(front), panel->ColorIndex());
    else
        spawned = bd.SpawnSpecial(&bd);
    if (!spawned) SpawnNormal(bd);
    if (auto* view = dynamic_cast<Creator*>(front)) view->Spin();
}

}  // namespace

bool Board::IsCreator() const {
    PanelDefinition* pnd = PND();
    return pnd && (pnd->panelType == PanelDefinition::PanelType::CREATOR ||
                   pnd->panelType == PanelDefinition::PanelType::SPECIAL_CREATOR);
}

// True means a piece was taken or one may still come and this cell should wait; a cell that cannot
// be filled answers whether its own content can be taken. The recursion climbs through
// GetTopBoard, and isStealed, set before the climb, ends it with false if it returns to a cell
// already asked.
bool Board::StealPiece(bool flag) {
    const bool wasStealed = isStealed;
    isNeedDropCheck = false;
    if (wasStealed) return false;
    isStealed = true;

    Board* top = GetTopBoard();
    if (!IsFillable()) return IsStealable();

    bool fromSide = false;
    if (top) {
        if (!top->IsStealable() || !top->IsStable()) {
            // The feeding cell has nothing ready, so it is asked to fill itself first. If that
            // works and it can drop, this cell takes nothing now; otherwise a diagonal neighbour
            // is tried.
            if (top->StealPiece(flag) && top->IsDropable()) return true;
            top = GetSideBoardToSteal(this);
            if (!top) return false;
            fromSide = true;
        }
        if (top->IsCreator()) {
            SpawnFromCreator(*this, *top);
        } else if (!fromSide && IsPortalOf(*this, PortalKind::OUT) && IsPortalOf(*top, PortalKind::IN)) {
            // The piece itself does not change cells here: a twin with the same definition and
            // colour is spawned at the exit while the original sinks out of the entrance. The twin
            // takes over the fall-back time.
            if (GamePiece* sinking = top->Piece(); sinking && top->IsFilled()) {
                const int counter = sinking->FallBackTime();
                SpawnPiece(sinking->PD(), sinking->ColorIndex(), true);
                Piece()->FallBackTime(counter);
                if (::Block* view = sinking->Block()) view->SetMaskLayer(true);
                top->MoveOutPiece();
            }
        } else {
            // A side cell can still be unstable, as GetSideBoardToSteal does not test for that,
            // while a direct feeder has already passed the test. True makes this cell wait.
            if (!top->IsStable()) return true;
            std::shared_ptr<GamePiece> moving = top->PieceShared();
            top->Piece(nullptr);
            Piece(std::move(moving));
        }
    } else if (!SpawnAtEntry(*this)) {
        return false;
    }

    GamePiece* piece = Piece();
    if (!piece || !piece->GO()) {
        // Nothing will travel, so nothing will flag the cell at the end of a leg.
        if (IsFilled()) isNeedMatchCheck = true;
        return true;
    }
    // Raised before the fall starts, because the arrival callback in AfterStealPiece lowers it
    // again.
    UnstableCount(destroyCount + 1);
    AfterStealPiece(fromSide);
    return true;
}

// Finds the feeding cell: a portal exit looks to its partner, other cells climb past those that
// let pieces through. If the two cells above let pieces through and the third does not, the third
// is returned. Null sends StealPiece to SpawnAtEntry.
Board* Board::GetTopBoard() const {
    if (IsPortalOf(*this, PortalKind::OUT)) return gm->GetPortalOfTheOtherSide(const_cast<Board*>(this));
    for (Board* bd = Top(); bd; bd = bd->Top())
        if (!LetsPiecesThrough(*bd)) return bd;
    return nullptr;
}

// The preferred side flips on each call for a cell, even when no candidate is found, so pulls
// alternate between the diagonals. A candidate with unfilled cells below is passed over because
// its piece has a way straight down.
Board* Board::GetSideBoardToSteal(Board* bd) const {
    if (!bd) return nullptr;
    Board* first = tryRightFirst ? bd->TopRight() : bd->TopLeft();
    Board* second = tryRightFirst ? bd->TopLeft() : bd->TopRight();
    tryRightFirst = !tryRightFirst;
    for (Board* candidate : {first, second})
        if (candidate && candidate->IsStealable() && candidate->BottomUnfilledCount() == 0 &&
            !candidate->IsCreator())
            return candidate;
    return nullptr;
}

void Board::SpawnPiece(PieceDefinition* pd, int skinNum, bool isMask) {
    Debugger::Assert(pd != nullptr, "Board.SpawnPiece : PieceDefinition is null.");
    if (!pd) return;
    if (GamePiece* piece = Piece())
        piece->Reset(pd, skinNum);
    else
        Piece(std::make_shared<GamePiece>(this, pd, skinNum));
    GamePiece* piece = Piece();
    // The piece starts one cell size above its slot: with size 1 and the cell at y 3, it begins at
    // y 4 and falls into place.
    piece->Position(position + engine::Vector3{0, gm->Size(), 0});
    if (::Block* view = piece->Block()) view->SetMaskLayer(isMask);
    isNeedMatchCheck = true;
}

bool Board::SpawnSpecial(Board* bd) {
    if (!bd) return false;
    PieceDefinition* pd = FindSpawnableDefinition(*gm, bd->PT());
    if (!pd) return false;
    bd->SpawnPiece(pd, pd->GetColorIndex());
    return true;
}

void Board::MoveOutPiece() {
    Debugger::Assert(IsFilled(), "Board.MoveOutPiece : Board is not filled.");
    Debugger::Assert(IsPortalOf(*this, PortalKind::IN), "Board.MoveOutPiece : Board is not portal.");
    if (!IsFilled()) return;
    // The slot is emptied while the piece is still sinking; the callback's copy of this pointer
    // keeps the piece alive until Remove runs.
    std::shared_ptr<GamePiece> piece = PieceShared();
    Piece(nullptr);
    engine::Vector3 target = position;
    target.y -= gm->Size();
    target.z = piece->Position().z;
    piece->MoveOut(target, [piece] { piece->Remove(); });
}

void Board::AfterStealPiece(bool isDropFromSide) {
    GamePiece* piece = Piece();
    std::weak_ptr<Layer> weak = piece ? piece->weak_from_this() : std::weak_ptr<Layer>();
    const uint64_t generation = GameManager::LevelGeneration();
    auto arrived = [this, weak, generation] {
        // A leg of a level that has been left or restarted has nothing to settle.
        if (generation != GameManager::LevelGeneration()) return;
        // If the piece has gone before landing, just the unmasking is skipped. The count below
        // must still come down, or the cell would stay unstable.
        if (auto layer = std::static_pointer_cast<GamePiece>(weak.lock()))
            if (::Block* view = layer->Block()) view->SetMaskLayer(false);
        UnstableCount(destroyCount - 1);
        isNeedMatchCheck = true;
    };
    if (!piece) return arrived();
    if (::Block* view = piece->Block()) view->SetMaskLayer(true);
    piece->Drop(BottomUnfilledCount() == 0, isDropFromSide, std::move(arrived));
}
