/*
 * Drives a component's life on its object and hands its routines to the engine. Activate,
 * Deactivate and TearDown move awoken_, live_ and destroyed_, and set each flag before the
 * matching hook runs, so a hook that calls back in sees the new state. SetEnabled goes through the
 * same pair, while Start is left to the engine's queue.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {

Transform& Component::transform() const {
    return owner_->transform();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

void Component::WakeUpdate() {
    // Clearing the bit alone would not wake it: the frame walk also passes whole trees marked
    // quiet, so the owner is stirred as well.
    if (!(quietHooks_ & kQuietUpdate)) return;
    quietHooks_ &= static_cast<uint8_t>(~kQuietUpdate);
    if (owner_) owner_->Stir();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag changes; Activate reads it later.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) return;
    if (enabled)
        Activate();
    else
        Deactivate();
}

void Component::Activate() {
    if (destroyed_) return;
    if (!awoken_) {
        awoken_ = true;
        SafeCall("Awake", [&] { Awake(); });
    }
    // Awake may have disabled or destroyed this component or deactivated its object, so everything
    // is checked again here.
    if (!enabled_ || live_ || destroyed_ || !owner_->activeInHierarchy()) return;
    live_ = true;
    SafeCall("OnEnable", [&] { OnEnable(); });
    if (!started_ && !startQueued_ && Engine::Exists()) Engine::Get().EnqueueStart(this);
}

void Component::Deactivate() {
    if (!live_) return;
    live_ = false;
    SafeCall("OnDisable", [&] { OnDisable(); });
}

void Component::TearDown() {
    if (destroyed_) return;
    // OnDisable runs while destroyed() is still false; routines stop before OnDestroy, which a
    // component that never woke does not get.
    Deactivate();
    destroyed_ = true;
    if (Engine::Exists()) Engine::Get().Routines().StopAll(this);
    if (awoken_) SafeCall("OnDestroy", [&] { OnDestroy(); });
    Kill();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        Log::Warning("Coroutine couldn't be started because the the game object '" +
                     (owner_ ? owner_->name() : std::string()) + "' is inactive!");
        return {};
    }
    return Engine::Get().Routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    Engine::Get().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Get().Routines().StopAll(this);
}

void Component::RegisterMessage(std::string name, MessageHandler handler) {
    // A name registered again replaces its handler, so names stay unique.
    for (auto& [n, h] : messages_)
        if (n == name) {
            h = std::move(handler);
            return;
        }
    messages_.emplace_back(std::move(name), std::move(handler));
}

// The result points into messages_; registering a new name may invalidate it.
const Component::MessageHandler* Component::FindMessage(std::string_view name) const {
    for (auto& [n, h] : messages_)
        if (n == name) return &h;
    return nullptr;
}

void Component::LogHookException(const char* hook) const {
    // Only meaningful inside a catch block, where there is a current exception.
    LogException(TypeName() + "." + hook, std::current_exception());
}

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    // The demangler allocates with malloc; on failure this is null, which free accepts.
    std::free(readable);
    return name;
}

}  // namespace engine
