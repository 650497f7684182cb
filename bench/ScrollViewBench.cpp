// The recycling list of ScrollDemo (1,000 rows of 180 and 260 units in a 600 x 1000 viewport).
// Measured: the engine frame (input, the view's recycling, the layout pass; headless, so no
// drawing) while a drag of 60 px a frame at 1/60 s carries the list from the first row to the
// last (targets: mean <= 50 us, worst <= 250 us, never more than 20 cells alive), and one
// 720x1280 frame of the scene through the offscreen software renderer (target <= 8 ms).
//   ScrollViewBench [--screenshot FILE] [benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "screens/OptimizedScrollRect.h"
#include "screens/demo/ScrollDemo.h"
#include "SoftwareFrame.h"

namespace {

struct DemoScene {
    engine::Engine engine{std::make_unique<engine::FixedClock>()};
    OptimizedScrollRect* view = nullptr;
    DemoScene() {
        engine::Screen::SetResolution(720, 1280);
        view = ScrollDemo::Build(false);
        engine.StepFrames(2);
    }
    ~DemoScene() { engine::Screen::SetResolution(1080, 1920); }
    int alive() const { return static_cast<int>(view->content()->gameObject().children().size()); }
    // The last row's bottom has come up to the viewport's bottom.
    bool atLastRow() const {
        return view->itemTypeEnd == ScrollDemo::kRows &&
               view->GetBounds4Item(ScrollDemo::kRows - 1).min().y >= view->m_ViewBounds.min().y - 0.5f;
    }
};

void BM_DragFirstRowToLast(benchmark::State& state) {
    double mean = 0, worst = 0;
    int maxAlive = 0, frames = 0, over = 0;
    bool reached = false;
    for (auto _ : state) {
        DemoScene scene;
        engine::Vector2 at{360, 200};
        engine::Input::Press(at);
        scene.engine.StepFrames(1);
        double total = 0;
        worst = 0;
        frames = 0;
        over = 0;
        maxAlive = scene.alive();
        while (!scene.atLastRow() && frames < 10000) {
            at.y += 60;
            engine::Input::Move(at);
            auto start = std::chrono::steady_clock::now();
            scene.engine.StepFrames(1);
            double us =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            total += us;
            worst = std::max(worst, us);
            if (us > 250) ++over;
            maxAlive = std::max(maxAlive, scene.alive());
            ++frames;
        }
        reached = scene.atLastRow();
        engine::Input::Release(at);
        scene.engine.StepFrames(1);
        mean = frames ? total / frames : 0;
    }
    state.counters["mean_frame_us"] = mean;
    state.counters["target_mean_us"] = 50;
    state.counters["worst_frame_us"] = worst;
    state.counters["target_worst_us"] = 250;
    state.counters["max_alive"] = maxAlive;
    state.counters["target_max_alive"] = 20;
    state.counters["drag_frames"] = frames;
    state.counters["frames_over_250us"] = over;
    state.counters["reached_last_row"] = reached ? 1 : 0;
}

void BM_ScrollDemoSoftwareFrame720x1280(benchmark::State& state) {
    DemoScene scene;
    auto& renderer = scene.engine.System<engine::RenderSystem>();
    engine::DrawList list = renderer.Collect();
    TimeSoftwareFrame(state, list, 720, 1280, 8);
}

BENCHMARK(BM_DragFirstRowToLast)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScrollDemoSoftwareFrame720x1280)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) {
            DemoScene scene;
            bool ok = scene.engine.System<engine::RenderSystem>().SaveScreenshot(argv[i + 1]);
            std::printf("screenshot %s: %s\n", argv[i + 1], ok ? "written" : "failed");
            return ok ? 0 : 1;
        }
    std::puts("ScrollViewBench: ScrollDemo's recycling list, 1,000 rows");
    std::puts(
        "targets: drag first row to last at 60 px/frame: engine frame mean <= 50 us, worst <= 250 us, "
        "alive cells <= 20; software frame 720x1280 <= 8 ms");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
