// The fall of a piece, one cell per leg, with its landing bounce, and its way out through a portal.
#include <algorithm>
#include <string>

#include "board/Block.h"
#include "board/Board.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "modules/pool/LSRecycler.h"
#include "platform/Debugger.h"

using Larkspire::Diagnostics::Debugger;

namespace {

// The landing bounce of a view.
engine::TweenId WaitId(const engine::GameObject& go) {
    return std::to_string(go.GetInstanceID()) + "wait";
}

// The piece still shows this view and the view is still taken from the pool: a view given back
// mid-leg (a release, a reset of the piece) must not be moved on or bounced.
bool ShowsView(const GamePiece* gp, const engine::Ref<Block>& view) {
    const Block* block = view.get_if();
    return gp && block && gp->Block() == block && block->State == RECYCLE_STATE::OCCUPIED;
}

float NextLegVelocity(const GameManager& gm, float velocity) {
    return std::min(gm.maxVelocity, velocity + engine::Time::deltaTime() * gm.gravity);
}

// A linear move at `velocity` world units a second; a speed that is not positive arrives at once
// rather than never.
engine::tween::Vector3Tween MoveAtSpeed(Block& view, engine::Vector3 target, float velocity,
                                        std::function<void()> callback) {
    const bool moves = velocity > 0;
    auto tween = view.Move(target, moves ? velocity : 0, std::move(callback));
    if (moves) tween->SetSpeedBased();
    return tween;
}

void Land(GamePiece& gp, engine::Vector3 target) {
    GameManager* gm = gp.GM();
    gp.State(GamePiece::STATE::STABLE);
    gp.Velocity(gm->startVelocity);
    engine::GameObject* go = gp.GO();
    engine::Transform& t = go->transform();
    const engine::Vector3 rest = gp.OrgScale();
    const float duration = gm->bounceDuration;

    auto seq = engine::tween::NewSequence();
    seq->SetId(WaitId(*go));
    seq->Insert(0,
                engine::tween::Move(t, target + engine::Vector3{0, gm->Size() * gm->bounceRatio, 0}, duration)
                    ->SetEase(engine::Ease::OutQuad));
    if (gm->useJellyBounce) {
        const float r = gm->sloshingRatio;
        seq->Insert(
            0, engine::tween::Scale(t, engine::Vector3{rest.x * (1 + r), rest.y * (1 - r), rest.z}, duration)
                   ->SetEase(engine::Ease::OutQuad));
        seq->Insert(duration, engine::tween::Scale(t, rest, duration)->SetEase(engine::Ease::InQuad));
    }
    seq->SetLoops(2, engine::LoopType::Yoyo);

    std::weak_ptr<Layer> weak = gp.weak_from_this();
    engine::Ref<Block> view(gp.Block());
    const bool jelly = gm->useJellyBounce;
    seq->OnComplete([weak, view, jelly, rest] {
        auto self = std::static_pointer_cast<GamePiece>(weak.lock());
        if (!ShowsView(self.get(), view)) return;
        if (self->Owner()) view.get_if()->SetPosition(self->Owner()->Position());
        // The way back of the yoyo ends on the shape the piece landed with, stretched by its fall.
        if (jelly) view.get_if()->SetScale(rest);
    });
    if (gm->useJellyBounce)
        seq->OnKill([view, rest] {
            if (Block* block = view.get_if()) block->SetScale(rest);
        });
}

}  // namespace

void GamePiece::Drop(bool isEndOfDrop, bool isDropFromSide, std::function<void()> onComplete) {
    engine::GameObject* go = GO();
    ::Block* view = Block();
    Debugger::Assert(go != nullptr, "GamePiece.Drop GO is null.");
    GameManager* gm = GM();
    if (!go || !view || !owner || !gm) {
        // Nothing to show travelling: the leg ends here, so the receiving cell still settles.
        state = STATE::STABLE;
        if (onComplete) onComplete();
        return;
    }
    velocity = NextLegVelocity(*gm, velocity);
    engine::Vector3 target = owner->Position();
    target.z = go->transform().position().z;
    state = STATE::DROP;
    engine::TweenManager::Kill(WaitId(*go));
    if (gm->useJellyBounce && !isDropFromSide) {
        const float span = gm->maxVelocity - gm->startVelocity;
        const float r = span > 0 ? std::min(gm->sloshingRatio, (velocity - gm->startVelocity) / span) : 0;
        go->transform().SetLocalScale({orgScale.x - orgScale.x * r, orgScale.y + orgScale.y * r, orgScale.z});
    }

    std::weak_ptr<Layer> weak = weak_from_this();
    engine::Ref<::Block> shown(view);
    const bool lands = isEndOfDrop && !isDropFromSide;
    const bool restsFromSide = isEndOfDrop && isDropFromSide && gm->useJellyBounce;
    // Block's moves run their completion once, also when the view is released or reset mid-leg.
    auto legEnd = [weak, shown, target, lands, restsFromSide, onComplete = std::move(onComplete)] {
        auto self = std::static_pointer_cast<GamePiece>(weak.lock());
        if (ShowsView(self.get(), shown) && lands) {
            Land(*self, target);
        } else if (self) {
            self->state = STATE::STABLE;
            if (ShowsView(self.get(), shown) && self->owner) {
                shown.get_if()->SetPosition(self->owner->Position());
                // A stretched piece that comes to rest without a bounce takes its shape back.
                if (restsFromSide) shown.get_if()->SetScale(self->orgScale);
            }
        }
        if (onComplete) onComplete();
    };
    MoveAtSpeed(*view, target, velocity, std::move(legEnd))->SetId(go->GetInstanceID());
}

void GamePiece::MoveOut(engine::Vector3 target, std::function<void()> callback) {
    ::Block* view = Block();
    GameManager* gm = GM();
    if (!view || !gm) {
        if (callback) callback();
        return;
    }
    engine::Transform& t = view->transform();
    engine::Vector3 local = t.localPosition();
    local.z -= 0.15f;
    t.SetLocalPosition(local);
    velocity = NextLegVelocity(*gm, velocity);
    MoveAtSpeed(*view, target, velocity, std::move(callback));
}
