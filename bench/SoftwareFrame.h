#pragma once
// The software renderer's time for one frame of a scene already laid out: the draw list drawn once
// for the uploads and text caches, then timed per iteration. Sets "ms_per_frame", "target_ms" and
// "items".
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/render/DrawList.h"
#include "engine/render/SdlRenderBackend.h"

inline void TimeSoftwareFrame(benchmark::State& state, const engine::DrawList& list, int width, int height,
                              double targetMs) {
    auto backend = engine::SdlRenderBackend::CreateOffscreen(width, height);
    backend->Draw(list);
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        backend->Draw(list);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms_per_frame"] = total / static_cast<double>(state.iterations());
    state.counters["target_ms"] = targetMs;
    state.counters["items"] = static_cast<double>(list.items.size());
}
