// Headless fast play: the first shipped level played to its end by autoplay (each turn the hint
// move once the board is idle) on the "Play" scene at a fixed step of 1/60 s, views and tweens
// included. Targets: >= 50,000 frames/s (<= 20 us a frame) and >= 1,000 turns/s on one core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "board/SLFUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/storage/Preferences.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"
#include "modules/locator/DependencyResolverManager.h"
#include "platform/Debugger.h"
#include "platform/DebuggerInstance.h"
#include "screens/Function.h"
#include "screens/PlayScene.h"

namespace {

constexpr int kFrameCap = 60 * 60 * 60;

std::shared_ptr<Data::Level> FirstLevel() {
    static std::shared_ptr<Data::Root> root = Function::InitLevelData();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    Data::Level* level = theme ? theme->LevelAt(0) : nullptr;
    return level ? std::make_shared<Data::Level>(level->CopyForPlay()) : nullptr;
}

// One engine for every level played, as a maintainer's run of many games: the sounds a level plays
// are made once, on their first use, and kept.
struct Player {
    engine::Engine engine{std::make_unique<engine::FixedClock>()};

    Player() {
        engine::Screen::SetResolution(540, 960);
        PlayScene::Register();
    }
    ~Player() {
        SLFUtils::GM(nullptr);
        Function::ResetScale();
    }
    // A fresh "Play" scene on the level; answers its driver.
    PlayDriver* Load(uint32_t seed) {
        PlayScene::Setup setup;
        setup.level = FirstLevel();
        setup.seed = seed;
        setup.mode = PlayDriver::Mode::Autoplay;
        PlayScene::Configure(std::move(setup));
        engine.LoadScene(PlayScene::kName);
        return PlayScene::Driver();
    }
};

void BM_AutoplayLevel(benchmark::State& state) {
    engine::Preferences::Install(nullptr);
    Larkspire::Diagnostics::Debugger::SetDebuggerInstance(
        std::make_shared<Larkspire::Diagnostics::DebuggerInstance>());
    OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
    if (!FirstLevel()) {
        state.SkipWithError("no level data");
        return;
    }
    int64_t frames = 0;
    int64_t turns = 0;
    uint32_t seed = 1;
    bool ended = true;
    double seconds = 0;
    Player player;
    for (auto _ : state) {
        state.PauseTiming();
        PlayDriver* driver = player.Load(seed++);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        int f = 0;
        for (; f < kFrameCap && !driver->Finished(); ++f) player.engine.StepFrames(1);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += f;
        turns += driver->Turns();
        ended = ended && driver->Ended();
    }
    if (!ended) state.SkipWithError("a level did not end");
    if (frames == 0 || seconds <= 0) return;
    const double framesPerSecond = static_cast<double>(frames) / seconds;
    const double turnsPerSecond = static_cast<double>(turns) / seconds;
    state.counters["frames_per_s"] = framesPerSecond;
    state.counters["turns_per_s"] = turnsPerSecond;
    state.counters["us_per_frame"] = 1e6 / framesPerSecond;
    state.counters["frames_per_level"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["target_frames_per_s"] = 50000;
    state.counters["target_turns_per_s"] = 1000;
    std::printf(
        "autoplay: %.0f frames/s (target >= 50000), %.1f us/frame (target <= 20), %.0f turns/s "
        "(target >= 1000)\n",
        framesPerSecond, 1e6 / framesPerSecond, turnsPerSecond);
}
BENCHMARK(BM_AutoplayLevel)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::puts("Autoplay: targets >= 50000 frames/s (<= 20 us a frame) and >= 1000 turns/s");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
