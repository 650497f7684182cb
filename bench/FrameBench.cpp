// One frame of a scene of 2,000 objects, each with one updating component. Target: <= 100 us.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

struct Spinner : engine::Component {
    float angle = 0;
    void Update() override {
        angle += 90.f * engine::Time::deltaTime();
        transform().SetLocalEulerAngles({0, 0, angle});
    }
};

void BM_FrameOf2000Objects(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::FixedClock>());
    // A board-like shape: 20 parents of 100 children, so the walk is not flat.
    for (int p = 0; p < 20; ++p) {
        auto parent = engine::GameObject::Create("row");
        for (int c = 0; c < 99; ++c)
            engine::GameObject::Create("cell", parent.get())->AddComponent<Spinner>();
        parent->AddComponent<Spinner>();
    }
    engine.StepFrames(2);
    for (auto _ : state) engine.StepFrames(1);
    state.counters["target_us"] = 100;
}
BENCHMARK(BM_FrameOf2000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
