// The penguin steps of a move: every penguin jumps one step up, then one may come in at a spawn
// cell.
#include <vector>

#include "board/BasicPanel.h"
#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/EmptyPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/HitTargets.h"
#include "board/LinePiece.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "modules/LSTool.h"
#include "obstacles/JollyfishPiece.h"
#include "obstacles/MagicScrollPanel.h"
#include "obstacles/PenguinPiece.h"
#include "obstacles/SpiderWebPanel.h"
#include "specials/BombPiece.h"
#include "specials/SpecialFive.h"

using PieceType = PieceDefinition::PieceType;

namespace {

constexpr float kJumpDelay = 0.5f;
constexpr float kJumpSeconds = 0.5f;
constexpr float kGrowSeconds = 0.5f;

// Null and unfilled cells give false, so a yes means that the cell has a piece to read.
bool IsPenguin(const Board* bd) {
    return bd && bd->IsFilled() && dynamic_cast<PenguinPiece*>(bd->PD());
}

// Lets its piece be taken out; a cage on the cell does not count here.
bool PanelReleases(const Board* bd) {
    BoardPanel* panel = bd->Panel();
    return panel && panel->IsStealable();
}

bool IsJumpedOver(const Board* bd) {
    PanelDefinition* pnd = bd->PND();
    return dynamic_cast<EmptyPanel*>(pnd) || dynamic_cast<SpiderWebPanel*>(pnd) ||
           dynamic_cast<MagicScrollPanel*>(pnd);
}

// The kinds a penguin never replaces at a spawn cell.
bool IsKeptFromSpawn(PieceDefinition* pd) {
    return dynamic_cast<PenguinPiece*>(pd) || dynamic_cast<HorizontalPiece*>(pd) ||
           dynamic_cast<VerticalPiece*>(pd) || dynamic_cast<BombPiece*>(pd) ||
           dynamic_cast<SpecialFive*>(pd) || dynamic_cast<JollyfishPiece*>(pd);
}

}  // namespace

void PenguinJumpPump::ResetPump() {
    // Killed before the counter is zeroed, so that no pending landing lowers jumpCount below 0.
    for (auto& seq : sequences) seq->Kill();
    sequences.clear();
    jumpCount = 0;
    jumped = false;
}

// With holes at y = 4 and 5, a penguin at y = 3 gets the cell at y = 6. Null means that nothing
// but jumped-over cells, or no cell at all, lies above.
Board* PenguinJumpPump::FindTarget(Board* bd) {
    Board* top = bd->Top();
    while (top && IsJumpedOver(top)) top = top->Top();
    return top;
}

// Goes through three stages: it returns itself while jumps are running, hands on to the spawn step
// once they have landed, and otherwise scans a settled board for new jumps.
GamePump* PenguinJumpPump::Next() {
    GameManager* gm = GM();
    if (jumpCount > 0) return this;
    // Clearing the flag here ends this round, so the next time the step is entered it scans again.
    if (jumped) {
        jumped = false;
        sequences.clear();
        return gm->climberSpawnPump.get();
    }
    if (!gm->IsAllBoardStable()) return this;
    // Rows go from the top down: a penguin swapped upward lands in a row already passed, so one
    // scan can't move it twice.
    for (int y = 8; y >= 0; --y)
        for (int x = 0; x < 9; ++x) {
            Board* bd = gm->Item(x, y);
            if (!IsPenguin(bd) || !PanelReleases(bd)) continue;
            Board* top = FindTarget(bd);
            if (!top) {
                // Nowhere left to climb: it leaves as a normal piece and is owed back.
                const int color = bd->ColorIndex();
                // The colour was read before this call, which replaces the penguin.
                bd->ResetPiece(gm->GetPieceDefinition(PieceType::NORMAL), color);
                gm->EscapedPenguinColor = color;
                continue;
            }
            // A target that is unfilled, holds a penguin or won't release its piece makes the
            // penguin wait where it is; this is not an escape.
            if (!top->IsFilled() || IsPenguin(top) || !PanelReleases(top)) continue;
            // Counted before the jump starts; the landing callback takes it off again.
            ++jumpCount;
            Jump(bd, top);
        }
    // Escapes don't raise jumpCount, so a scan with escapes alone hands on at once.
    if (jumpCount > 0) {
        jumped = true;
        return this;
    }
    return gm->climberSpawnPump.get();
}

// The cells trade pieces immediately and the views catch up through the tweens. Both cells must be
// filled, since both pieces are used without a null test.
void PenguinJumpPump::Jump(Board* bd, Board* top) {
    bd->State(Board::STATE::SWAP);
    top->State(Board::STATE::SWAP);
    // Both pieces are held before either cell is written; otherwise storing the penguin in top
    // would lose the displaced piece.
    std::shared_ptr<GamePiece> penguin = bd->PieceShared();
    std::shared_ptr<GamePiece> displaced = top->PieceShared();
    top->Piece(penguin);
    bd->Piece(displaced);

    auto* view = dynamic_cast<Penguin*>(penguin->Block());
    // The callbacks run later, when the view may be gone, so they reach it through a reference
    // that can turn null.
    engine::Ref<Penguin> ref(view);
    LevelGuard guard;
    auto seq = engine::tween::NewSequence();
    // "fly" starts at 0, the moves run from 0.5 to 1.0 seconds, and the landing callback follows
    // them.
    seq->InsertCallback(0, [ref] {
        if (Penguin* p = ref.get_if()) p->Play("fly");
    });
    if (engine::GameObject* go = displaced->GO())
        seq->Insert(kJumpDelay, engine::tween::MoveY(go->transform(), bd->Position().y, kJumpSeconds)
                                    ->SetEase(engine::Ease::OutQuart));
    if (engine::GameObject* go = penguin->GO())
        seq->Insert(kJumpDelay, engine::tween::MoveY(go->transform(), top->Position().y, kJumpSeconds)
                                    ->SetEase(engine::Ease::InOutBack));
    seq->AppendCallback([this, guard, ref, bd, top] {
        // Tested before bd, top or the pump is touched, because a callback that outlives its level
        // must change nothing.
        if (!guard.Live()) return;
        for (Board* cell : {bd, top}) {
            // Both cells changed colour, so either may now complete a match; each is flagged
            // before it turns stable.
            cell->IsNeedMatchCheck(true);
            cell->State(Board::STATE::STABLE);
        }
        if (Penguin* p = ref.get_if()) p->Play("idle");
        --jumpCount;
    });
    sequences.push_back(seq);
}

void PenguinSpawnPump::ResetPump() {
    if (sequence) sequence->Kill();
    sequence = nullptr;
    spawnCount = 0;
    spawned = false;
}

GamePump* PenguinSpawnPump::Next() {
    GameManager* gm = GM();
    if (spawnCount > 0) return this;
    if (spawned) {
        spawned = false;
        sequence = nullptr;
        return gm->conveyorPump.get();
    }
    if (!gm->IsAllBoardStable()) return this;
    const Data::Level* level = gm->CurrentLevel.get();
    // The list is flat, x then y, so fewer than two numbers name no cell.
    if (!level || !level->climberSpawn || level->climberSpawn->size() < 2) return gm->conveyorPump.get();
    PieceDefinition* penguin = gm->GetPieceDefinition(PieceType::PENGUIN);
    // Asked after the other conditions because a yes already spends one of the budget.
    if (!penguin || !penguin->IsChanceOfSpawn()) return gm->conveyorPump.get();

    const std::vector<int>& coords = *level->climberSpawn;
    std::vector<Board*> cells;
    // For example, {2, 8, 5, 8} gives the cells (2, 8) and (5, 8). A last number without a partner
    // is ignored, and positions without a board are dropped.
    for (size_t i = 0; i + 1 < coords.size(); i += 2)
        if (Board* bd = gm->Item(coords[i], coords[i + 1])) cells.push_back(bd);
    while (!cells.empty()) {
        const int pick = LSCommon::LSTool::Rand(0, static_cast<int>(cells.size()));
        Board* bd = cells[static_cast<size_t>(pick)];
        // Taking the cell out before testing it means that none is drawn twice and the loop ends
        // even if no cell fits.
        cells.erase(cells.begin() + pick);
        if (!dynamic_cast<BasicPanel*>(bd->PND()) || !bd->IsFilled() || IsKeptFromSpawn(bd->PD()) ||
            !bd->IsStable())
            continue;
        // An escaped penguin comes back first, in its own colour.
        int color = gm->EscapedPenguinColor;
        // Below 0 no penguin is owed, and the newcomer takes the colour of the piece it replaces,
        // read before ResetPiece removes it.
        if (color < 0)
            color = bd->PD()->GetColorIndex();
        else
            gm->EscapedPenguinColor = -1;
        bd->ResetPiece(penguin, color);
        bd->State(Board::STATE::SWAP);
        // Raised before done can run, since without a view done runs at once and lowers it again.
        ++spawnCount;
        LevelGuard guard;
        auto done = [this, guard, bd] {
            if (!guard.Live()) return;
            --spawnCount;
            bd->State(Board::STATE::STABLE);
            bd->IsNeedMatchCheck(true);
        };
        engine::GameObject* go = bd->Piece()->GO();
        // With nothing to grow, the cell settles immediately; spawnCount is back at 0, so the step
        // hands on without waiting.
        if (!go) {
            done();
            break;
        }
        // The piece's own scale is kept before it is set to 0, as the tween needs it as its end
        // value.
        const engine::Vector3 scale = go->transform().localScale();
        go->transform().SetLocalScale(0);
        sequence = engine::tween::NewSequence();
        sequence->Append(
            engine::tween::Scale(go->transform(), scale, kGrowSeconds)->SetEase(engine::Ease::OutBack));
        sequence->AppendCallback(done);
        // One penguin at most comes in per pass, even if the budget allows more.
        break;
    }
    if (spawnCount > 0) {
        spawned = true;
        return this;
    }
    return gm->conveyorPump.get();
}
