// The piece layer's destruction and removal, and what a destroyed blocker leaves behind.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "board/PieceDefinition.h"
#include "board/SLFUtils.h"
#include "engine/tween/TweenManager.h"
#include "modules/pool/LSPool.h"
#include "platform/Debugger.h"
#include "platform/TaskManager.h"

using Larkspire::Diagnostics::Debugger;

namespace {

// The colour index of scores that belong to no piece colour.
constexpr int kNoColor = 6;

// Every tween on the object, its transform, and the same for each child, is played to its end.
void CompleteTweensOf(engine::GameObject& go) {
    engine::TweenManager::Complete(&go);
    engine::Transform& t = go.transform();
    engine::TweenManager::Complete(&t);
    for (int i = 0; i < t.childCount(); ++i)
        if (engine::Transform* child = t.GetChild(i)) CompleteTweensOf(child->gameObject());
}

}  // namespace

int GamePiece::Destroy(bool isByMatch, bool performPower, bool, PieceDefinition* hitPD, bool isShowEffect,
                       int matchColor, std::function<void()> onComplete) {
    Debugger::Assert(pd != nullptr, "GamePiece.Destroy : PieceDefinition is null.");
    Debugger::Assert(GO() != nullptr, "GamePiece.Destroy : GameObject is null.");
    // Nothing to destroy; the caller's wait must still end.
    if (!pd) {
        if (onComplete) onComplete();
        return 0;
    }
    PieceDefinition* destroyed = pd;
    engine::Ref<PieceDefinition> noted(destroyed);
    engine::Ref<engine::GameObject> go = piece;
    const int color = ColorIndex();
    const bool matchable = destroyed->isMatchable;
    const Point at = owner ? owner->PT() : Point();

    const float effectTime = destroyed->ShowDestroyEffect(this, hitPD);
    if (performPower) destroyed->PerformPower(this);
    const int score = destroyed->FireOnPieceDestroy(this, isByMatch, hitPD);
    pd = nullptr;
    piece = nullptr;
    block = nullptr;

    // A match adds the run's score itself; any other destroy adds its own.
    auto addScore = [isByMatch, score, at](int colorIndex) {
        if (isByMatch || score <= 0) return;
        if (GameManager* gm = SLFUtils::GM()) gm->IncreaseScore(score, at, colorIndex);
    };
    std::weak_ptr<Layer> weak = weak_from_this();
    auto leave = [weak, go, noted, matchColor] {
        if (auto self = std::static_pointer_cast<GamePiece>(weak.lock()))
            self->Invalidate(go.get_if(), noted.get_if(), matchColor, false);
        else
            RemovePiece(go.get_if());
    };

    if (effectTime <= 0) {
        addScore(matchable ? color : kNoColor);
        leave();
        if (onComplete) onComplete();
        return score;
    }
    if (isShowEffect) leave();
    LevelGuard guard;
    TaskManager::DoSecondsAfter(
        [guard, isShowEffect, matchable, color, matchColor, go, addScore, leave,
         onComplete = std::move(onComplete)] {
            if (!guard.Live()) {
                // Nobody else holds the detached view: it still goes back, nothing else happens.
                if (!isShowEffect) RemovePiece(go.get_if());
                return;
            }
            if (!isShowEffect) leave();
            addScore(matchable ? color : matchColor);
            if (onComplete) onComplete();
        },
        effectTime);
    return score;
}

void GamePiece::Invalidate(engine::GameObject* go, PieceDefinition* destroyed, int matchColor, bool force) {
    RemovePiece(go);
    if (force || !destroyed || !destroyed->IsBlocker()) return;
    // The blocker kinds come with their own rule objects; one without an after-piece leaves nothing.
    const auto* blocker = dynamic_cast<const BlockerAfterPiece*>(destroyed);
    if (!blocker) return;
    const int after = blocker->AfterPieceIndex();
    if (after == -1) return;
    // A piece that came in meanwhile keeps its place.
    if (pd) return;
    GameManager* gm = GM();
    PieceDefinition* next = gm ? gm->GetPieceDefinition(after) : nullptr;
    Debugger::Assert(next != nullptr,
                     "GamePiece.Invalidate : no piece of type " + std::to_string(after) + " is registered.");
    if (!next) return;
    std::optional<std::string> param;
    int color = ColorIndex();
    if (blocker->BlockerType() != BlockerAfterPiece::ICE_BRICK) {
        color = matchColor;
        if (destroyed->pieceType == PieceDefinition::PieceType::SUGAR_COOKIE) param = "Quartz";
    }
    Reset(next, color, param ? &*param : nullptr);
    if (owner) owner->IsNeedMatchCheck(true);
}

void GamePiece::Remove(float delay, std::function<void()> onComplete) {
    engine::Ref<engine::GameObject> go = piece;
    pd = nullptr;
    piece = nullptr;
    block = nullptr;
    if (delay <= 0) {
        RemovePiece(go.get_if());
        if (onComplete) onComplete();
        return;
    }
    LevelGuard guard;
    TaskManager::DoSecondsAfter(
        [guard, go, onComplete = std::move(onComplete)] {
            // The view is held by nobody else and goes back in any case; the rest belongs to its level.
            RemovePiece(go.get_if());
            if (guard.Live() && onComplete) onComplete();
        },
        delay);
}

void GamePiece::RemovePiece(engine::GameObject* go) {
    if (!go) return;
    // Every tween of the view ends here, whatever it was registered under (the view, its transform,
    // a child's, its instance id as a number or as text), so each completion it carries runs before
    // the view goes back to the pool: a cell waiting on a fall of this view still settles.
    const int64_t id = go->GetInstanceID();
    CompleteTweensOf(*go);
    engine::TweenManager::Complete(id);
    engine::TweenManager::Complete(id + 1);
    engine::TweenManager::Complete(std::to_string(id));
    LSPool::Abandon(go);
}
