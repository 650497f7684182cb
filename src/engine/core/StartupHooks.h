#pragma once
// Hooks that modules register to run without a scene object: once before the first scene loads
// and once after it has loaded. The game's start-up runs each phase once; hooks run in
// registration order, each inside the exception boundary.
#include <functional>
#include <string>

namespace engine {

enum class StartupPhase { BeforeSceneLoad, AfterSceneLoad };

class StartupHooks {
  public:
    // A hook registered after its phase has run waits for the next Run of that phase.
    static void Register(StartupPhase phase, std::string name, std::function<void()> hook);
    // Runs the hooks of the phase that have not run yet.
    static void Run(StartupPhase phase);
    static bool HasRun(StartupPhase phase);
    // Forgets every hook and that any phase ran (tests).
    static void Reset();
};

}  // namespace engine
