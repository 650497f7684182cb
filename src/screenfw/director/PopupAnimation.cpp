/*
 * Slides a popup's target between its resting place and a point off to one side. Awake records the
 * resting place and the view's size, from which ShowStart and CloseEnd work out the far points.
 * AnimateShow and AnimateClose build sequences under the instance id, so a new one can kill its
 * predecessor, and both report through a callback. The two routines turn that callback into
 * something a caller can wait for.
 */
#include "screenfw/director/PopupAnimation.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/UniformRandom.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "modules/locator/Facades.h"

namespace OrvModule::SceneDirector {

using engine::Vector3;

void PopupAnimation::Awake() {
    // Both values are taken once, before any slide has moved the target; a later change of the
    // view does not alter the distances.
    screenSize_ = GetScreenSize();
    if (engine::GameObject* t = target.get_if()) originalPos_ = t->transform().localPosition();
}

engine::Vector2 PopupAnimation::GetScreenSize() const {
    const engine::Camera* c = cam.get_if();
    if (!c) return {};
    Vector3 hi = c->ViewportToWorldPoint({1, 1, c->nearClipPlane});
    Vector3 lo = c->ViewportToWorldPoint({0, 0, c->nearClipPlane});
    return {hi.x - lo.x, hi.y - lo.y};
}

Vector3 PopupAnimation::GetRandomDestination() const {
    if (directions.empty()) return {};
    // The upper bound is exclusive, so i stays a valid index. The order of the list matters:
    // entries 0 and 1 are scaled by the view's height, later ones by its width.
    int i = engine::UniformRandom::Range(0, static_cast<int>(directions.size()));
    return directions[static_cast<size_t>(i)] * (i > 1 ? screenSize_.x : screenSize_.y);
}

// The fixed directions all move by the view's height, left and right included; kept as the
// popups were tuned with it.
bool PopupAnimation::ShowStart(DIRECTION d, Vector3* at) const {
    const float h = screenSize_.y;
    switch (d) {
        // A direction names the movement, so the start lies opposite: with h = 12.8, UP starts at
        // y = -12.8 and rises.
        case DIRECTION::UP:
            *at = Vector3{0, -1, 0} * h;
            return true;
        case DIRECTION::DOWN:
            *at = Vector3{0, 1, 0} * h;
            return true;
        case DIRECTION::LEFT:
            *at = Vector3{1, 0, 0} * h;
            return true;
        case DIRECTION::RIGHT:
            *at = Vector3{-1, 0, 0} * h;
            return true;
        case DIRECTION::RANDOM:
            *at = GetRandomDestination();
            return true;
        default:
            // With NONE there is no slide, and the output is left untouched.
            return false;
    }
}

// A close leaves the way the same direction's show came in; RANDOM draws again.
bool PopupAnimation::CloseEnd(DIRECTION d, Vector3* at) const {
    if (d == DIRECTION::RANDOM) {
        *at = GetRandomDestination();
        return true;
    }
    // Negating the start makes the popup move on the same way: UP enters from -h and leaves
    // towards +h.
    if (!ShowStart(d, at)) return false;
    *at = *at * -1.f;
    return true;
}

engine::Routine PopupAnimation::CoShowAnimation() {
    // The flag is shared because the callback runs later from the tween system and must not point
    // into the routine's own frame.
    auto done = std::make_shared<bool>(false);
    AnimateShow([done] { *done = true; });
    while (!*done) co_await engine::NextFrame();
}

engine::Routine PopupAnimation::CoHideAnimation() {
    auto done = std::make_shared<bool>(false);
    AnimateClose([done] { *done = true; });
    while (!*done) co_await engine::NextFrame();
}

void PopupAnimation::AnimateShow(std::function<void()> onComplete) {
    // 1.
    if (engine::GameObject* b = bg.get_if()) b->SetActive(true);
    // An earlier show or close would otherwise go on moving the same target.
    engine::TweenManager::Kill(engine::TweenId(GetInstanceID()));
    engine::GameObject* t = target.get_if();
    // A killed slide can leave the target halfway, and a finished close leaves it at the far
    // point, so it is put back first.
    if (t) t->transform().SetLocalPosition(originalPos_);
    // 2.
    auto seq = engine::tween::NewSequence();
    seq->SetId(engine::TweenId(GetInstanceID()));
    Vector3 start;
    // Without a target or a direction the sequence holds just the callback, so completion is still
    // reported.
    if (t && ShowStart(showDirection, &start))
        seq->Append(engine::tween::LocalMove(t->transform(), originalPos_, showDuration)
                        ->From(start)
                        ->SetEase(showEase, 0.8f, AdjustedShowTime()));
    // 3.
    engine::Ref<engine::GameObject> ref(t);
    Vector3 rest = originalPos_;
    // A tenth of the view's diagonal: about 1.47 for a view of 7.2 by 12.8.
    float limit = 0.1f * screenSize_.Length();
    seq->AppendCallback([ref, rest, limit, onComplete] {
        engine::GameObject* o = ref.get_if();
        // If the target is still farther than the limit from its resting place, completion is put
        // off instead of being reported at once.
        if (o && Vector3::Distance(o->transform().localPosition(), rest) > limit) {
            engine::Log::Info("FIXME : PopupAnimation Wait 2 frame");
            DependencyResolver::TaskManager::DoNextFrame(onComplete, 2);
            return;
        }
        if (onComplete) onComplete();
    });
    // 4. It plays from the next tween phase.
}

void PopupAnimation::AnimateClose(std::function<void()> onComplete) {
    // 1.
    if (engine::GameObject* b = bg.get_if()) b->SetActive(false);
    engine::TweenManager::Kill(engine::TweenId(GetInstanceID()));
    auto seq = engine::tween::NewSequence();
    seq->SetId(engine::TweenId(GetInstanceID()));
    // 2.
    engine::GameObject* t = target.get_if();
    Vector3 end;
    // The slide starts from wherever the target is now, so closing during a show does not make it
    // jump.
    if (t && CloseEnd(closeDirection, &end))
        seq->Append(engine::tween::LocalMove(t->transform(), end, closeDuration)
                        ->SetEase(closeEase, 0.8f, AdjustedCloseTime()));
    // 3.
    seq->AppendCallback([onComplete] {
        if (onComplete) onComplete();
    });
}

}  // namespace OrvModule::SceneDirector
