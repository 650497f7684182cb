/*
 * Forwards debug calls to one replaceable debugger shared by the whole process. Each forwarding
 * method takes its own shared pointer from Instance, which holds the lock only for the copy. The
 * call itself runs unlocked, so a debugger may call back into this class, and one replaced
 * meanwhile on another thread lives until the call ends.
 */
#include "platform/Debugger.h"

#include <mutex>
#include <utility>

#include "engine/core/Log.h"
#include "platform/DebuggerInstance.h"

namespace Larkspire::Diagnostics {
namespace {

struct Installed {
    std::mutex mutex;
    // Nothing of the game runs before this: the platform's debugger is there from the start.
    std::shared_ptr<IDebugger> instance = std::make_shared<DebuggerInstance>();
};

Installed& State() {
    // Built on first use, so even a static initialiser in another source file finds a debugger.
    static Installed state;
    return state;
}

}  // namespace

std::shared_ptr<IDebugger> Debugger::Instance() {
    std::shared_ptr<IDebugger> instance;
    {
        std::lock_guard lock(State().mutex);
        instance = State().instance;
    }
    // Goes straight to the engine log: Debugger::Log would come back here and recurse without end.
    if (!instance) engine::Log::Info("----- instance is null !!");
    return instance;
}

void Debugger::SetDebuggerInstance(std::shared_ptr<IDebugger> instance) {
    std::lock_guard lock(State().mutex);
    // If this drops the last reference, the old debugger is destroyed under the lock, so its
    // destructor must not call Debugger.
    State().instance = std::move(instance);
}

bool Debugger::EnableLocalLog() {
    auto d = Instance();
    return d && d->EnableLocalLog();
}

void Debugger::EnableLocalLog(bool enable) {
    if (auto d = Instance()) d->EnableLocalLog(enable);
}

void Debugger::SetADID(std::string_view adid) {
    if (auto d = Instance()) d->SetADID(adid);
}

void Debugger::Log(std::string_view message) {
    if (auto d = Instance()) d->Log(message);
}

void Debugger::LogWarning(std::string_view message) {
    if (auto d = Instance()) d->LogWarning(message);
}

void Debugger::LogError(std::string_view message) {
    if (auto d = Instance()) d->LogError(message);
}

void Debugger::Assert(bool condition) {
    if (auto d = Instance()) d->Assert(condition);
}

void Debugger::Assert(bool condition, std::string_view message) {
    if (auto d = Instance()) d->Assert(condition, message);
}

void Debugger::AssertInspector(engine::Component* component) {
    if (auto d = Instance()) d->AssertInspector(component);
}

}  // namespace Larkspire::Diagnostics
