// The switch step: once per move every switch group passes its pieces one position on.
#include <memory>

#include "board/Block.h"
#include "board/Board.h"
#include "board/BoardPanel.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/GamePump.h"
#include "board/HitTargets.h"
#include "board/SLFUtils.h"
#include "engine/tween/Tweens.h"
#include "obstacles/SwitchPanel.h"

namespace {

// Each half of the exchange lasts this long: the old piece spins and shrinks for 0.3 s, then the
// new one spins and scales for 0.3 s, so a cell needs about 0.6 s.
constexpr float kHalfSeconds = 0.3f;
constexpr float kShrunk = 0.01f;

void Spin(engine::GameObject& view) {
    engine::tween::LocalRotate(view.transform(), 360.f, kHalfSeconds, engine::RotateMode::LocalAxisAdd)
        ->SetEase(engine::Ease::Linear);
}

}  // namespace

void SwitchPump::ResetPump() {
    moved = false;
    moveCount = 0;
    switchGroups.clear();
    UpdateSwitchGroups();
}

// Rebuilds the groups from the boards whose panel is a SwitchPanel, then orders each group by its
// panel index. That order is the path the pieces travel, so a changed index changes who passes to
// whom.
void SwitchPump::UpdateSwitchGroups() {
    switchGroups.clear();
    GameManager* gm = GM();
    if (!gm) return;
    for (Board* bd : gm->Boards()) {
        if (!dynamic_cast<SwitchPanel*>(bd->PND())) continue;
        const int group = SwitchPanel::GetGroupIndex(bd->Panel());
        auto it = std::find_if(switchGroups.begin(), switchGroups.end(),
                               [group](const auto& entry) { return entry.first == group; });
        if (it == switchGroups.end()) {
            switchGroups.push_back({group, {}});
            // The push may invalidate the iterator, so it is taken again from the new last entry.
            it = switchGroups.end() - 1;
        }
        it->second.push_back(bd);
    }
    // The exchange sort the groups have always been ordered by, so equal positions keep that order.
    for (auto& [group, cells] : switchGroups)
        for (size_t i = 0; i + 1 < cells.size(); ++i)
            for (size_t j = i + 1; j < cells.size(); ++j)
                if (SwitchPanel::GetIndex(cells[j]->Panel()) < SwitchPanel::GetIndex(cells[i]->Panel()))
                    std::swap(cells[i], cells[j]);
}

// Called repeatedly: it returns itself while cells are still moving, and `moved` tells the call
// after the last arrival to hand on rather than start a second round.
GamePump* SwitchPump::Next() {
    GameManager* gm = GM();
    if (moveCount > 0) return this;
    if (moved) {
        moved = false;
        return gm->penguinJumpPump.get();
    }
    if (switchGroups.empty()) return gm->penguinJumpPump.get();
    // Waiting here keeps the exchange from reading cells that are still settling.
    if (!gm->IsAllBoardStable()) return this;
    for (auto& [group, cells] : switchGroups) {
        // Every piece is read before any cell changes.
        std::vector<std::shared_ptr<GamePiece>> pieces;
        for (Board* bd : cells) pieces.push_back(bd->PieceShared());
        // Each cell takes its predecessor's piece and the first takes the last one's: cells A, B,
        // C holding 1, 2, 3 end with 3, 1, 2.
        for (size_t i = 1; i < cells.size(); ++i) MovePieceToBoardCenter(cells[i], pieces[i - 1]);
        MovePieceToBoardCenter(cells.front(), pieces.back());
        moveCount += static_cast<int>(cells.size());
    }
    if (moveCount > 0) {
        moved = true;
        return this;
    }
    return gm->penguinJumpPump.get();
}

// Runs one cell's exchange. The shared pointer keeps the incoming piece alive after its old cell
// has been given another one.
void SwitchPump::MovePieceToBoardCenter(Board* bd, std::shared_ptr<GamePiece> fromPiece) {
    if (GamePiece* leaving = bd->Piece())
        if (engine::GameObject* view = leaving->GO()) {
            Spin(*view);
            engine::tween::Scale(view->transform(), engine::Vector3{kShrunk, kShrunk, kShrunk}, kHalfSeconds)
                ->SetEase(engine::Ease::Linear);
        }
    LevelGuard guard;
    // Lowers moveCount once per cell; without it Next would wait forever. The guard keeps a
    // callback from an ended level off the board and the count.
    auto finish = CallOnce([this, guard, bd] {
        if (!guard.Live()) return;
        bd->IsNeedMatchCheck(true);
        bd->IsNeedDropCheck(true);
        bd->State(Board::STATE::STABLE);
        --moveCount;
    });
    auto arrive = CallOnce([guard, bd, fromPiece, finish] {
        if (!guard.Live()) return;
        bd->Piece(fromPiece);
        engine::GameObject* view = fromPiece && fromPiece->PD() ? fromPiece->GO() : nullptr;
        if (!view) {
            // An empty or viewless piece still takes the second half, so its cell finishes in step
            // with the others.
            engine::tween::Interval(kHalfSeconds)->OnComplete(finish)->OnKill(finish);
            return;
        }
        view->transform().SetPosition(bd->Position());
        Spin(*view);
        view->transform().SetLocalScale({1, 1, 1});
        // The ratio is measured after the scale is put back to 1, so the earlier shrinking does
        // not distort it.
        const float fit = SLFUtils::GetScaleRatio(view, 1);
        engine::tween::Scale(view->transform(), engine::Vector3{fit, fit, fit}, kHalfSeconds)
            ->SetEase(engine::Ease::Linear)
            ->OnComplete(finish)
            ->OnKill(finish);
    });
    // Hooked to completion and to kill, so a cancelled tween still delivers the piece.
    engine::tween::Interval(kHalfSeconds)->OnComplete(arrive)->OnKill(arrive);
}
