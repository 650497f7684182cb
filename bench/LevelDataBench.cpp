// Load and Initialize of a 1,000-level asset (50 themes of 20 levels, written with levelc's writer).
// Targets: <= 50 ms per load, peak memory of a load <= 64 MiB.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <malloc.h>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "leveldata/DataContainer.h"
#include "leveldata/LevelWriter.h"

// Live heap bytes and their peak, counted by the global allocator of this program.
namespace {
// Both count malloc_usable_size, not the requested size, so gLive rises and falls by the same
// amount for a block. They are atomic because the global operators below serve each thread of the
// program.
std::atomic<size_t> gLive{0};
std::atomic<size_t> gPeak{0};

void* Allocate(size_t size) {
    // malloc(0) may return null, which the check below would take for exhaustion, while operator
    // new owes a non-null pointer even for size 0.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    size_t live = gLive += malloc_usable_size(p);
    size_t peak = gPeak.load();
    // A failed exchange reloads peak, so the loop ends once this thread has raised the peak or
    // another has stored one at least as high. With live 500 and peak 300, a rival storing 600
    // makes the exchange fail, peak becomes 600 and the loop stops.
    while (live > peak && !gPeak.compare_exchange_weak(peak, live)) {
    }
    return p;
}

void Release(void* p) {
    if (p == nullptr) return;
    // The size has to be read before free, after which the pointer may no longer be queried.
    gLive -= malloc_usable_size(p);
    std::free(p);
}
}  // namespace

void* operator new(size_t size) {
    return Allocate(size);
}
void* operator new[](size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
// The size passed in is ignored: the usable size added in Allocate can be larger, and subtracting
// the smaller one would let gLive drift upwards.
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}

namespace {

constexpr int kThemes = 50, kLevelsPerTheme = 20;
constexpr double kTargetMs = 50.0, kTargetPeakMiB = 64.0;

// A level like the shipped ones: 81 cells with a floor and a piece, three scores, weights, goals.
std::shared_ptr<Data::Level> BenchLevel(int t, int i) {
    auto level = std::make_shared<Data::Level>();
    level->key = "Level_" + std::to_string(t) + "_" + std::to_string(i);
    level->allowedMoves = 20 + i;
    level->scoreToReach = std::vector<int>{1000 + i, 2000 + i, 3000 + i};
    level->easyProbability = level->normalProbability = level->hardProbability =
        std::vector<int>{10, 10, 10, 10, 10, 0};
    level->author = "bench";
    Data::BoardData cell;
    cell.entityDatas = std::vector<Data::EntityData>{{0, 0, false, std::string(R"({"s":1,"c":0})")},
                                                     {4, 0, true, std::string(R"({"s":1,"c":0})")}};
    level->boardDatas = std::vector<Data::BoardData>(Data::Level::kBoardCells, cell);
    level->missionDatas = std::vector<Data::MissionData>{{0, i % 6, 20}, {17, 0, 5000}};
    return level;
}

std::string BenchAsset() {
    Data::Root root;
    root.gameData = std::make_shared<Data::GameData>();
    root.gameData->key = "GameData";
    // themes holds no vector until emplace gives it one, and the push_back through -> below needs
    // that. The same goes for levels and episodes in each theme.
    root.themes.emplace();
    for (int t = 0; t < kThemes; ++t) {
        auto theme = std::make_shared<Data::Theme>();
        theme->key = "Theme_" + std::to_string(t);
        theme->id = "theme" + std::to_string(t);
        theme->levels.emplace();
        theme->episodes.emplace();
        for (int i = 0; i < kLevelsPerTheme; ++i) theme->levels->push_back(BenchLevel(t, i));
        for (int e = 0; e < 4; ++e) {
            auto episode = std::make_shared<Data::Episode>();
            episode->key = "Episode_" + std::to_string(t) + "_" + std::to_string(e);
            episode->count = "5";
            theme->episodes->push_back(episode);
        }
        root.themes->push_back(theme);
    }
    return LevelWriter::Write(root);
}

void BM_LoadAndInitialize1000Levels(benchmark::State& state) {
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/floe-bench-XXXXXX";
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    const std::string asset = BenchAsset();
    {
        // The inner scope closes the stream, which flushes the asset to the file before the first
        // load opens it.
        std::ofstream out(std::filesystem::path(folder) / "Data.Root.BENCH.bin", std::ios::binary);
        out.write(asset.data(), static_cast<std::streamsize>(asset.size()));
    }
    engine::Resources::SetRoot(folder);
    engine::Preferences::Install(nullptr);
    Root::SetPostfix("BENCH");

    size_t worstPeak = 0;
    for (auto _ : state) {
        const size_t before = gLive.load();
        // Resetting the peak to the bytes already live, asset string included, leaves only the
        // load's own growth in the difference and keeps it from going below zero. With 10 MiB live
        // before and a peak of 40 MiB, the load is charged 30 MiB.
        gPeak.store(before);
        auto root = Root::LoadBinary();
        if (!root) {
            state.SkipWithError("the asset did not load");
            break;
        }
        root->Initialize();
        benchmark::DoNotOptimize(root->TotalLevelCount());
        worstPeak = std::max(worstPeak, gPeak.load() - before);
        state.PauseTiming();
        // Freed with the clock paused, so teardown is not timed, and before the next round takes
        // its baseline.
        root.reset();
        state.ResumeTiming();
    }
    const double peakMiB = static_cast<double>(worstPeak) / (1024.0 * 1024.0);
    state.counters["asset_KiB"] = static_cast<double>(asset.size()) / 1024.0;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["target_ms"] = kTargetMs;
    state.counters["target_peak_MiB"] = kTargetPeakMiB;
    state.SetLabel("target: <= 50 ms, peak <= 64 MiB");
    std::filesystem::remove_all(folder);
    engine::Resources::ResetRoot();
}
BENCHMARK(BM_LoadAndInitialize1000Levels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
