// The ad network's share of a frame: every frame asks the network to raise the events due in it,
// so a headless run stays repeatable. A frame with nothing due must cost next to nothing (the
// headless player runs 50,000 frames/s); a frame with an event hands over to the network's thread
// and back. Targets: <= 1 us for an idle frame, <= 100 us for a frame with one event.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/storage/DataFolder.h"
#include "sdk/ads/Ad.h"
#include "sdk/ads/RecordingAdNetwork.h"

namespace {

void BM_IdleFrame(benchmark::State& state) {
    auto network = std::make_shared<sdk::RecordingAdNetwork>();
    int64_t frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ++frame;
        network->AdvanceFrame(frame, static_cast<double>(frame) / 60.0);
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    state.counters["target_us"] = 1;
    std::printf("ad network, frame with nothing due: %.3f us (target <= 1)\n", us);
}
BENCHMARK(BM_IdleFrame);

void BM_FrameWithOneEvent(benchmark::State& state) {
    auto network = std::make_shared<sdk::RecordingAdNetwork>();
    sdk::AdNetwork::Install(network);
    auto ad = sdk::InterstitialAd::Create("bench");
    int64_t raised = 0;
    auto token = ad->OnAdLoaded.Subscribe([&](sdk::Ad&) { engine::MainThreadQueue::Post([&] { ++raised; }); });
    int64_t frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        ad->LoadAd({});  // answered in the next frame
        ++frame;
        network->AdvanceFrame(frame, static_cast<double>(frame) / 60.0);
        engine::MainThreadQueue::Drain();
    }
    const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(state.iterations());
    if (raised != static_cast<int64_t>(state.iterations())) state.SkipWithError("an event was not raised");
    state.counters["target_us"] = 100;
    std::printf("ad network, frame with one event: %.1f us (target <= 100)\n", us);
    sdk::AdNetwork::Install(nullptr);
}
BENCHMARK(BM_FrameWithOneEvent);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::puts("AdNetwork: targets <= 1 us for a frame with nothing due, <= 100 us for a frame with one event");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
