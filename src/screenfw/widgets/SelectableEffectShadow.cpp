/*
 * Moves shadow offsets with one coroutine per shadow and direction, steered by two flags. Pointer
 * events set or clear hovered and pressed, then start a routine for each live shadow. The routines
 * test both flags every frame, so a tween running the wrong way ends itself instead of being
 * cancelled. The offsets recorded in Awake are the full length both directions measure against, so
 * they must be taken before anything moves a shadow.
 */
#include "screenfw/widgets/SelectableEffectShadow.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

using engine::Ref;
using engine::Shadow;
using engine::Vector2;

namespace {

// The clamp makes the last step land exactly on b even when t overshoots; the tweens' end tests
// rely on reaching it.
float Lerp01(float a, float b, float t) {
    return a + (b - a) * std::clamp(t, 0.f, 1.f);
}

bool Listed(const std::vector<Ref<Shadow>>& list, const Shadow* s) {
    return std::any_of(list.begin(), list.end(), [s](const Ref<Shadow>& r) { return r.get_if() == s; });
}

// Dropping empty references as well clears the entry of a shadow that was destroyed while its
// tween was waiting.
void Unlist(std::vector<Ref<Shadow>>& list, const Shadow* s) {
    std::erase_if(list, [s](const Ref<Shadow>& r) { return !r || r.get_if() == s; });
}

}  // namespace

engine::Selectable* SelectableEffectShadow::selectableTarget() {
    if (!selectable_) selectable_ = gameObject().GetComponent<engine::Selectable>();
    return selectable_.get_if();
}

// The flag is set before the search, so an empty result is kept too and shadows added or enabled
// later are not picked up. Without a target graphic, the graphic on the control's own object is
// used.
const std::vector<Ref<Shadow>>& SelectableEffectShadow::shadows() {
    if (!shadowsFound_) {
        shadowsFound_ = true;
        engine::Selectable* s = selectableTarget();
        engine::Graphic* g = s ? s->targetGraphic.get_if() : nullptr;
        if (!g && s) g = s->gameObject().GetComponent<engine::Graphic>();
        if (g)
            for (Shadow* shadow : g->gameObject().GetComponentsInChildren<Shadow>(false))
                if (shadow->enabled()) shadows_.emplace_back(shadow);
    }
    return shadows_;
}

void SelectableEffectShadow::Awake() {
    for (const auto& ref : shadows())
        if (Shadow* s = ref.get_if()) baseDistances[s] = s->effectDistance();
}

// A tween cut off by disabling leaves its shadow part-way and still listed, so both are reset
// here.
void SelectableEffectShadow::OnEnable() {
    upTweens.clear();
    downTweens.clear();
    for (const auto& ref : shadows())
        if (Shadow* s = ref.get_if()) s->SetEffectDistance(baseDistances[s]);
}

void SelectableEffectShadow::OnDisable() {
    // The lists are emptied on enable; routines left running would then run twice.
    StopAllRoutines();
}

void SelectableEffectShadow::OnPointerEnter(const engine::PointerEventData&) {
    hovered = true;
    StartDown();
}

void SelectableEffectShadow::OnPointerDown(const engine::PointerEventData&) {
    pressed = true;
    StartDown();
}

void SelectableEffectShadow::OnPointerUp(const engine::PointerEventData&) {
    pressed = false;
    StartUp();
}

void SelectableEffectShadow::OnPointerExit(const engine::PointerEventData&) {
    hovered = false;
    StartUp();
}

// Runs on enter as well as on press, so dragging back onto the control while still pressed shrinks
// the shadows again. If only one flag is set, the new routine ends at its first test.
void SelectableEffectShadow::StartDown() {
    for (const auto& ref : shadows())
        if (ref) StartRoutine(DownTween(ref));
}

void SelectableEffectShadow::StartUp() {
    for (const auto& ref : shadows())
        if (ref) StartRoutine(UpTween(ref));
}

float SelectableEffectShadow::FadeDuration() {
    engine::Selectable* s = selectableTarget();
    return s ? s->colors.fadeDuration : 0.f;
}

engine::Routine SelectableEffectShadow::DownTween(Ref<Shadow> shadow) {
    // 1.
    if (Listed(downTweens, shadow.get_if())) co_return;
    Vector2 base = baseDistances[shadow.get_if()];
    float baseLength = base.Length();
    if (baseLength <= 0) co_return;  // nothing to shrink
    downTweens.push_back(shadow);
    // 2.
    float t = 0;
    // Scaled by the offset that is left: at half the base length with a fade of 0.1 s, this gives
    // 0.05 s.
    float duration = shadow->effectDistance().Length() / baseLength * FadeDuration();
    // 3.
    while (shadow) {
        Vector2 d = shadow->effectDistance();
        if ((d.x <= 0 && d.y <= 0) || !PressedAndHovered()) break;
        t += engine::Time::deltaTime();
        // With a base of (4, -4) and a duration of 0.1 s, a 0.05 s frame gives k = 0.5 and an
        // offset of (2, -2). A zero duration would divide by zero, so it goes straight to the end.
        float k = duration > 0 ? t / duration : 1.f;
        shadow->SetEffectDistance({Lerp01(base.x, 0, k), Lerp01(base.y, 0, k)});
        co_await engine::NextFrame();
    }
    // Without this, the Listed test would turn away every later press.
    Unlist(downTweens, shadow.get_if());
}

engine::Routine SelectableEffectShadow::UpTween(Ref<Shadow> shadow) {
    // 1.
    if (Listed(upTweens, shadow.get_if())) co_return;
    Vector2 base = baseDistances[shadow.get_if()];
    float baseLength = base.Length();
    if (baseLength <= 0) co_return;  // nothing to grow back to
    upTweens.push_back(shadow);
    // 2.
    float t = 0;
    // Scaled by the offset still missing, so a fully shrunk shadow takes the whole fade.
    float duration = (baseLength - shadow->effectDistance().Length()) / baseLength * FadeDuration();
    // 3.
    while (shadow) {
        Vector2 d = shadow->effectDistance();
        if ((d.x >= base.x && d.y >= base.y) || PressedAndHovered()) break;
        t += engine::Time::deltaTime();
        float k = duration > 0 ? t / duration : 1.f;
        shadow->SetEffectDistance({Lerp01(0, base.x, k), Lerp01(0, base.y, k)});
        co_await engine::NextFrame();
    }
    Unlist(upTweens, shadow.get_if());
}
