/*
 * Runs an action from a routine on the engine after a number of frames.
 */
#include "sdk/store/Later.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

namespace sdk::store_detail {
namespace {

engine::Routine AfterFrames(int frames, std::function<void()> action) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    action();
}

}  // namespace

void Later(std::function<void()> action, int frames) {
    if (!action) return;
    if (!engine::Engine::Exists()) {
        engine::Log::Warning("store: no engine runs, an answer is dropped");
        return;
    }
    // Frame counts below 1 become 1, so the routine waits at least once and the action cannot run
    // inside this call.
    engine::Engine::Get().Routines().Start(AfterFrames(frames < 1 ? 1 : frames, std::move(action)), nullptr);
}

}  // namespace sdk::store_detail
