/*
 * Builds tweens whose getter and setter lambdas reach the component through a captured raw
 * pointer, so the component must stay alive for as long as its tween runs.
 */
#include "engine/ui/UiTweens.h"

namespace engine::tween {

Vector3Tween AnchorPos(RectTransform& rect, Vector2 to, float duration) {
    RectTransform* r = &rect;
    return To(
        TweenId(r), [r] { return Vector3{r->anchoredPosition.x, r->anchoredPosition.y, 0}; },
        [r](Vector3 v) { r->anchoredPosition = {v.x, v.y}; }, Vector3{to.x, to.y, 0}, duration);
}

FloatTween Fade(CanvasGroup& group, float to, float duration) {
    CanvasGroup* g = &group;
    return To(
        TweenId(g), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration);
}

}  // namespace engine::tween
