// Level start: Reset of the shipped first level plus the frames, at a fixed 1/60 s, until the idle
// step is current with every cell settled. Target: <= 2 ms of CPU in total.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <span>
#include <string>

#include "BoardBenchScene.h"
#include "board/BoardTemplates.h"
#include "board/GameManager.h"
#include "board/RuleObjectSettings.h"
#include "board/SLFUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/UniformRandom.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "leveldata/DataBuilder.h"
#include "modules/LSTool.h"
#include "modules/locator/DependencyResolverManager.h"
#include "platform/Debugger.h"
#include "platform/DebuggerInstance.h"
#include "screens/Function.h"
#include "screens/PlayOverlayHandler.h"
#include "specials/DashBound.h"

namespace {

constexpr int kMaxFrames = 600;

std::shared_ptr<Data::Level> ShippedFirstLevel() {
    std::ifstream in(std::filesystem::path(FLOE_GENERATED_ASSETS_DIR) / "Data.Root.MASTER.bin",
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto root = DataBuilder::ReadRoot(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!root || !root->themes || root->themes->empty() || !(*root->themes)[0]->levels) return nullptr;
    return (*(*root->themes)[0]->levels)[0];
}

// A play scene as the play screen builds it: rule objects and templates from assets/settings.
struct PlayScene : BoardBenchScene {
    PlayScene() {
        gm->LoadTuning();
        engine::UniformRandom::Seed(1);
        LSCommon::LSTool::UseSeed(true);
        LSCommon::LSTool::Seed(1);
    }
    ~PlayScene() { LSCommon::LSTool::UseSeed(false); }
};

void BM_LevelStart(benchmark::State& state) {
    PlayScene scene;
    GameManager* gm = scene.gm;
    const std::shared_ptr<Data::Level> level = ShippedFirstLevel();
    if (!level) {
        state.SkipWithError("no shipped level asset; build the floe_level_assets target");
        return;
    }
    int frames = 0;
    bool settled = true;
    double resetSeconds = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        gm->Reset(level);
        resetSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        // The play start's part: PLAY and the step routine.
        gm->State(SLF_GAMESTATE::PLAY);
        gm->CanMove(true);
        gm->StartRoutine(gm->CoPump());
        frames = 0;
        while (!(gm->IsStable() && gm->IsFinishDropAndMatch()) && frames < kMaxFrames) {
            scene.engine.StepFrames(1);
            ++frames;
        }
        settled = settled && frames < kMaxFrames;
    }
    if (!settled) state.SkipWithError("the level did not settle within 600 frames");
    state.counters["frames"] = frames;
    // The set-up's share of the wall time, to tell it from the frames that follow.
    state.counters["reset_ms"] = 1e3 * resetSeconds / static_cast<double>(state.iterations());
    state.counters["target_ms"] = 2;
    std::printf("level start: target <= 2 ms of CPU per start (see the CPU column), %d frames to idle\n",
                frames);
}
BENCHMARK(BM_LevelStart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
