/*
 * Drives the handle of a creator cell: Init finds it, Spin turns it once and Reset puts it back at
 * rest. Without a handle, Spin and Reset leave it alone.
 */
#include "specials/Creator.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace {

engine::Ref<engine::GameObject> FindPart(engine::Transform& root, const char* name) {
    engine::Transform* found = root.Find(name);
    return found ? found->gameObject().ref() : nullptr;
}

void TurnBackToRest(const engine::Ref<engine::GameObject>& part) {
    if (engine::GameObject* go = part.get_if()) go->transform().SetLocalEulerAngles({});
}

}  // namespace

void Creator::Init() {
    handle = FindPart(transform(), "handle");
}

void Creator::Reset() {
    Panel::Reset();
    TurnBackToRest(handle);
}

void Creator::Spin() {
    engine::GameObject* part = handle.get_if();
    const int64_t id = gameObject().GetInstanceID();
    // The tween carries this object's instance id, so a call during a turn is recognised and
    // dropped.
    if (!part || engine::TweenManager::IsTweening(id)) return;
    engine::Transform& t = part->transform();
    // FastBeyond360 keeps the full turn; a shortest-way rotation would see no difference.
    engine::tween::LocalRotate(t, t.localEulerAngles().z + 360.f, kSpinSeconds,
                               engine::RotateMode::FastBeyond360)
        ->SetId(id);
}
