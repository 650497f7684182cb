// The level map over the shipped 89 levels, as the lobby shows it. Measured: the engine frame
// (input, the scroll view's recycling of chunks, the background switch, the layout pass; headless,
// so no drawing) through flings that carry the map from level 1 to the last chunk (target: mean
// <= 1 ms a frame, worst reported), and one 720x1280 frame of the map through the offscreen
// software renderer (target <= 8 ms).
//   MapBench [--screenshot FILE] [benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/storage/DataFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Root.h"
#include "modules/locator/DependencyResolverManager.h"
#include "screenfw/OverlayParent.h"
#include "screenfw/PageManager.h"
#include "screenfw/PageParent.h"
#include "screens/LevelSceneHandler.h"
#include "screens/OptimizedScrollRect.h"
#include "screens/map/LevelMapView.h"
#include "screens/map/LevelOverlayHandler.h"
#include "SoftwareFrame.h"

namespace {

engine::GameObject* Canvas(const char* name, int order, bool camera) {
    auto object = engine::GameObject::Create(name);
    auto* canvas = object->AddComponent<engine::Canvas>();
    canvas->renderMode = camera ? engine::RenderMode::ScreenSpaceCamera : engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = order;
    object->AddComponent<engine::CanvasScaler>()->referenceResolution = {768, 1366};
    object->AddComponent<engine::RectTransform>()->Stretch();
    return object.get();
}

// engine is the first member, so it exists before the constructor body needs it and is destroyed
// after the destructor body has cleared the pages. ok turns true only at the end of a full set-up;
// until then page may be null and the accessors below must not be used.
struct MapScene {
    engine::Engine engine{std::make_unique<engine::FixedClock>()};
    LevelSceneHandler* page = nullptr;
    bool ok = false;
    MapScene() {
        engine::Screen::SetResolution(720, 1280);
        engine::DataFolder::SetPath(std::filesystem::temp_directory_path() / "floe-map-bench");
        OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
        engine.System<engine::InputSystem>();
        Root::SetPostfix("MASTER");
        Root::Reload();
        auto root = Root::Data();
        // Without level data the constructor ends early with ok still false; the object counts as
        // built all the same, so its destructor runs and sets the resolution back.
        if (!root) return;
        root->Initialize();
        auto camera = engine::GameObject::Create("Main Camera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
        auto pages = engine::GameObject::Create("Pages", Canvas("PageCanvas", 0, true));
        // The parent stays inactive while the page is built under it and PageParent is added, so
        // activation meets a complete tree. The overlays below follow the same order.
        pages->SetActive(false);
        pages->AddComponent<engine::RectTransform>()->Stretch();
        page = LevelMapView::BuildLevelPage(pages->transform(), nullptr);
        pages->AddComponent<PageParent>();
        pages->SetActive(true);
        auto overlays = engine::GameObject::Create("Overlays", Canvas("OverlayCanvas", 10, false));
        overlays->SetActive(false);
        overlays->AddComponent<engine::RectTransform>()->Stretch();
        page->levelOverlay = engine::Ref<LevelOverlayHandler>(LevelMapView::BuildLevelOverlay(overlays->transform()));
        overlays->AddComponent<OverlayParent>();
        overlays->SetActive(true);
        PageManager::Change("LevelScene");
        engine.StepFrames(30);
        // The frames above give the page change time to finish; comparing pointers then proves
        // that the current page is the one built here.
        ok = PageManager::CurrentPage() == page;
    }
    ~MapScene() {
        PageManager::Clear();
        engine::Screen::SetResolution(1080, 1920);
    }
    OptimizedScrollRect& scroll() const { return *page->levelScroll.get_if(); }
    // Counts the direct children of the scrolled content: the number stays bounded while chunks
    // are recycled and would grow with the distance if they were not.
    int alive() const { return static_cast<int>(scroll().content()->gameObject().children().size()); }
    // Also true for a totalCount of 0, in which case no fling runs and the mean falls back to 0.
    bool atLastChunk() const { return scroll().itemTypeEnd >= scroll().totalCount; }
};

// Each iteration builds its own scene inside the timed loop, so the library's time includes the
// set-up; the frame figures come from the clock in step. The results are restarted in each
// iteration, so the counters describe the last one.
void BM_FlingAcrossTheMap(benchmark::State& state) {
    double mean = 0, worst = 0;
    int maxAlive = 0, frames = 0, flings = 0;
    bool reached = false;
    for (auto _ : state) {
        MapScene scene;
        if (!scene.ok) {
            state.SkipWithError("no shipped level data; build the floe_level_assets target");
            return;
        }
        double total = 0;
        worst = 0;
        frames = flings = 0;
        maxAlive = scene.alive();
        auto step = [&] {
            auto start = std::chrono::steady_clock::now();
            scene.engine.StepFrames(1);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            total += ms;
            worst = std::max(worst, ms);
            maxAlive = std::max(maxAlive, scene.alive());
            ++frames;
        };
        // A finger flicks down the screen (the map climbs), lets go and the map glides on.
        while (!scene.atLastChunk() && flings < 200) {
            // One fling is 49 frames: 1 for the press, 8 for the drag and 40 for the glide. The
            // finger goes from y 1100 to 1100 - 8 * 110 = 220, which stays within the 1280 high
            // screen. The limit of 200 flings, 9,800 frames, ends the loop if the last chunk is
            // never reached.
            engine::Vector2 at{360, 1100};
            engine::Input::Press(at);
            step();
            for (int i = 0; i < 8; ++i) {
                at.y -= 110;
                engine::Input::Move(at);
                step();
            }
            // The release gets no step of its own: the first of the 40 glide frames takes it in.
            engine::Input::Release(at);
            for (int i = 0; i < 40; ++i) step();
            ++flings;
        }
        reached = scene.atLastChunk();
        mean = frames ? total / frames : 0;
    }
    state.counters["mean_frame_ms"] = mean;
    state.counters["target_mean_ms"] = 1;
    state.counters["worst_frame_ms"] = worst;
    state.counters["frames"] = frames;
    state.counters["flings"] = flings;
    state.counters["max_alive_chunks"] = maxAlive;
    state.counters["reached_last_chunk"] = reached ? 1 : 0;
}

void BM_MapSoftwareFrame720x1280(benchmark::State& state) {
    MapScene scene;
    if (!scene.ok) {
        state.SkipWithError("no shipped level data");
        return;
    }
    auto& renderer = scene.engine.System<engine::RenderSystem>();
    // Collected once, before TimeSoftwareFrame is called, so gathering the list stays out of what
    // that call measures.
    engine::DrawList list = renderer.Collect();
    TimeSoftwareFrame(state, list, 720, 1280, 8);
}

// A fixed count keeps the library from choosing its own, as a single iteration already runs a
// whole journey across the map.
BENCHMARK(BM_FlingAcrossTheMap)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_MapSoftwareFrame720x1280)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The bound i + 1 < argc makes sure a file name follows the flag. The search runs before the
    // benchmark library sees the arguments, and a hit takes the screenshot and exits without
    // measuring.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--screenshot") == 0) {
            MapScene scene;
            bool ok = scene.ok && scene.engine.System<engine::RenderSystem>().SaveScreenshot(argv[i + 1]);
            std::printf("screenshot %s: %s\n", argv[i + 1], ok ? "written" : "failed");
            return ok ? 0 : 1;
        }
    std::puts("MapBench: the level map over the shipped 89 levels");
    std::puts(
        "targets: flings from level 1 to the last chunk: engine frame mean <= 1 ms (logic and recycling, "
        "headless); software frame of the map 720x1280 <= 8 ms");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
