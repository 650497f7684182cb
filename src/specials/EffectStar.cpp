/*
 * Shows a short sparkle by turning and fading three line objects. Awake takes the object's first
 * children for empty slots, hides the lines and registers the "Act" message, which leads to Run.
 * Run resets the shared angle and tick and starts a routine that counts tick down, poses the lines
 * once a frame and hides them when it reaches zero.
 */
#include "specials/EffectStar.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/UniformRandom.h"
#include "engine/render/Renderer.h"

void EffectStar::Awake() {
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i] && static_cast<int>(i) < transform().childCount())
            lines[i] = &transform().GetChild(static_cast<int>(i))->gameObject();
    tick = 0;
    for (auto* line : lines)
        if (line) line->SetActive(false);
    RegisterMessage("Act", [this](const engine::Value&) { Act(); });
}

float EffectStar::AlphaAt(float t) {
    // The alpha climbs from 0 at t = 0.1 to 1 at 0.08 and holds there. Below 0.02 it starts again
    // from 0, so 0.01 gives 0.5.
    if (t < 0.02f) return (0.02f - t) / 0.02f;
    return std::clamp((TARGET_TICK - t) / 0.02f, 0.f, 1.f);
}

void EffectStar::Pose(float alpha) {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        // The lines are fanned out 20 degrees apart: with myAngle at 90 they stand at 90, 70 and
        // 50.
        lines[i]->transform().SetLocalEulerAngles({0, 0, myAngle - 20.f * static_cast<float>(i)});
        if (auto* r = lines[i]->GetComponent<engine::Renderer>()) {
            engine::Color c = engine::Color::white;
            c.a = alpha;
            r->material().SetColor("_Color", c);
        }
    }
}

void EffectStar::Run() {
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i]) continue;
        lines[i]->SetActive(true);
        engine::Vector3 p = lines[i]->transform().localPosition();
        lines[i]->transform().SetLocalPosition({p.x, p.y, -1.f - 20.f * static_cast<float>(i)});
    }
    angleSpeed = 100;
    myAngle = engine::UniformRandom::Range(0.f, 180.f);
    tick = TARGET_TICK;
    // A sparkle still running must stop first, or two routines would count the same tick down and
    // turn the lines twice a frame.
    StopAllRoutines();
    StartRoutine([](EffectStar* self) -> engine::Routine {
        while (self->tick > 0) {
            float dt = engine::Time::deltaTime();
            self->tick -= dt;
            self->myAngle -= self->angleSpeed * dt;
            self->Pose(AlphaAt(self->tick));
            co_await engine::NextFrame();
        }
        for (auto* line : self->lines)
            if (line) line->SetActive(false);
    }(this));
}
