/*
 * Holds the hooks of both phases in one list, created on first use; a run walks it in order, skips
 * hooks of the other phase or already done, and calls the rest through Guard.
 */
#include "engine/core/StartupHooks.h"

#include <vector>

#include "engine/core/Guard.h"

namespace engine {
namespace {

struct Hook {
    StartupPhase phase;
    std::string name;
    std::function<void()> run;
    bool done = false;
};

struct HookState {
    std::vector<Hook> hooks;
    bool ran[2] = {false, false};
};

HookState& State() {
    static HookState state;
    return state;
}

}  // namespace

void StartupHooks::Register(StartupPhase phase, std::string name, std::function<void()> hook) {
    if (!hook) return;
    State().hooks.push_back({phase, std::move(name), std::move(hook)});
}

void StartupHooks::Run(StartupPhase phase) {
    auto& state = State();
    state.ran[static_cast<int>(phase)] = true;
    // By index: a hook may register further hooks.
    for (size_t i = 0; i < state.hooks.size(); ++i) {
        if (state.hooks[i].phase != phase || state.hooks[i].done) continue;
        // Set before the call, so a hook that runs its own phase again is not entered twice.
        state.hooks[i].done = true;
        // A copy, because a hook that registers another may reallocate the vector under the
        // function being called.
        auto run = state.hooks[i].run;
        Guard("start-up hook '" + state.hooks[i].name + "'", run);
    }
}

bool StartupHooks::HasRun(StartupPhase phase) {
    return State().ran[static_cast<int>(phase)];
}

void StartupHooks::Reset() {
    State() = HookState{};
}

}  // namespace engine
