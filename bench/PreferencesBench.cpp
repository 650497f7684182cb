// 10,000 preference writes and the one Save() that makes them durable, into a fresh file each time.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/SqlitePreferences.h"

namespace {

constexpr int kWrites = 10000;
constexpr double kTargetMs = 50.0;

// mkdtemp fills in the XXXXXX within the string itself, so pattern is then the finished path.
std::filesystem::path MakeTempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/floe-bench-XXXXXX";
    if (!mkdtemp(pattern.data())) return std::filesystem::temp_directory_path();
    return pattern;
}

void BM_TenThousandWritesAndOneSave(benchmark::State& state) {
    const std::filesystem::path folder = MakeTempFolder();
    std::vector<std::string> keys;
    // Keys are made ahead so that the loop times the store and not the building of strings.
    for (int i = 0; i < kWrites; ++i) keys.push_back("player.progress." + std::to_string(i));
    const std::string text = "{\"stars\":3,\"score\":125000,\"moves\":[1,2,3,4]}";
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // round gives each iteration a new file name, so no store starts with the rows of an
        // earlier one.
        const auto file = folder / ("preferences-" + std::to_string(round++) + ".db");
        auto store = engine::SqlitePreferences::Open(file);
        state.ResumeTiming();

        for (int i = 0; i < kWrites; ++i) {
            // The kinds take turns: i = 0 writes an int, 1 the float 0.5, 2 the text. Over 10,000
            // writes that makes 3,334 ints, 3,333 floats and 3,333 strings.
            switch (i % 3) {
                case 0:
                    store->SetInt(keys[i], i);
                    break;
                case 1:
                    store->SetFloat(keys[i], i * 0.5f);
                    break;
                default:
                    store->SetString(keys[i], text);
                    break;
            }
        }
        store->Save();

        state.PauseTiming();
        // The store is let go before its file is removed, both with the clock paused.
        store.reset();
        std::filesystem::remove(file);
        state.ResumeTiming();
    }
    std::filesystem::remove_all(folder);
    state.counters["target_ms"] = kTargetMs;
}
// Real time is used because waiting for the disk does not show up in CPU time.
BENCHMARK(BM_TenThousandWritesAndOneSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize takes out the flags it knows; whatever is left is reported and ends the program
    // with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    std::printf("10,000 writes + one Save() into a fresh file; target: <= %.0f ms (the Time column)\n",
                kTargetMs);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
