// The level editor's save: a shipped level read into the 81 cell records and written back, then
// the whole save (levelc's checks on the set with the structure validator, the source replaced
// through a rename, both sets' assets rebuilt) in a copy of the shipped sources. Targets: the
// records both ways under 1 ms a level, the save under 500 ms at worst, so that Save answers at once.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "editor/LECell.h"
#include "editor/LEHelper.h"
#include "editor/LevelSourceIO.h"
#include "leveldata/LevelCompiler.h"

namespace fs = std::filesystem;

namespace {

constexpr double kTargetRecordsMs = 1.0, kTargetSaveMs = 500.0;
constexpr int kLevel = 74;  // belts, plates and a portal-joined pair

struct Copy {
    fs::path dir;
    Copy() {
        const char* base = std::getenv("TMPDIR");
        std::string folder = std::string(base && *base ? base : "/tmp") + "/floe-bench-XXXXXX";
        if (mkdtemp(folder.data())) {
            dir = folder;
            fs::copy(fs::path(FLOE_ASSETS_DIR) / "levels", dir / "levels", fs::copy_options::recursive);
        }
    }
    ~Copy() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

void BM_CellRecordsBothWays(benchmark::State& state) {
    Copy copy;
    LevelSourceIO io(copy.dir / "levels", "MASTER", copy.dir / "levels");
    auto loaded = io.Load(kLevel);
    if (!loaded.Ok()) return state.SkipWithError(loaded.error.c_str());
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        std::string error;
        auto cells = LEHelper::ReadBoard(*loaded.level, error);
        if (!cells) return state.SkipWithError(error.c_str());
        LEHelper::WriteBoard(*cells, *loaded.level);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    const double mean = runs ? total / static_cast<double>(runs) : 0;
    state.counters["mean_ms"] = mean;
    std::printf("cell records both ways: %.3f ms a level (target < %.1f ms)\n", mean, kTargetRecordsMs);
}
BENCHMARK(BM_CellRecordsBothWays)->Unit(benchmark::kMicrosecond);

void BM_SaveLevel(benchmark::State& state) {
    Copy copy;
    LevelSourceIO io(copy.dir / "levels", "MASTER", copy.dir / "levels");
    auto loaded = io.Load(kLevel);
    if (!loaded.Ok()) return state.SkipWithError(loaded.error.c_str());
    double worst = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto errors = io.Save(kLevel, *loaded.level);
        if (!errors.empty()) return state.SkipWithError(errors.front().c_str());
        worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    state.counters["worst_ms"] = worst;
    std::printf("save (check, write, rebuild both sets): worst %.1f ms (target < %.0f ms)\n", worst, kTargetSaveMs);
}
BENCHMARK(BM_SaveLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
