// Drawing 500 sprites of 64 x 64 px with alpha, sorted, through the offscreen software renderer
// into a 720 x 1280 target. Target: <= 8 ms per frame; with a full-frame plane cut by a star-shaped
// mesh mask over them (a transition spotlight): <= 16 ms. One play frame (a level's board and its
// HUD) into the same target: <= 8 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/UniformRandom.h"
#include "engine/render/Camera.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/storage/Preferences.h"
#include "leveldata/Level.h"
#include "leveldata/Root.h"
#include "leveldata/Theme.h"
#include "modules/locator/DependencyResolverManager.h"
#include "platform/Debugger.h"
#include "platform/DebuggerInstance.h"
#include "screens/Function.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/PlayScene.h"

namespace {

// Times one engine frame per iteration and prints the figure beside its target.
void TimeFrames(benchmark::State& state, engine::Engine& engine, double targetMs) {
    double total = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine.StepFrames(1);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms_per_frame"] = total / static_cast<double>(state.iterations());
    state.counters["target_ms"] = targetMs;
}

// 500 antialiased circles at random places, layers, orders and depths, with alphas between 0.6
// and 1. fading: every sprite's alpha changes every frame, each to its own value.
void DrawSprites(benchmark::State& state, bool fading) {
    engine::Engine engine(std::make_unique<engine::FixedClock>());
    engine::Screen::SetResolution(720, 1280);
    auto cam = engine::GameObject::Create("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;  // 100 px per unit

    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "piece";
    sprite->width = sprite->height = 64;
    sprite->texture =
        std::make_shared<engine::Texture>("piece", 64, 64,
                                          engine::DrawPlaceholder(engine::PlaceholderShape::Circle, 64, 64,
                                                                  engine::Color{0.9f, 0.3f, 0.2f, 1}));

    engine::RandomSource random(7);
    std::vector<engine::SpriteRenderer*> renderers;
    for (int i = 0; i < 500; ++i) {
        auto go = engine::GameObject::Create("piece");
        go->transform().SetPosition(
            {random.Range(-3.3f, 3.3f), random.Range(-6.1f, 6.1f), random.Range(-1.f, 1.f)});
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(sprite);
        r->sortingLayerName = i % 3 ? "GameBoard" : "Particle";
        r->sortingOrder = random.Range(0, 6);
        r->SetColor({1, 1, 1, random.Range(0.6f, 1.f)});
        renderers.push_back(r);
    }
    auto& renderer = engine.System<engine::RenderSystem>();
    renderer.SetBackend(engine::SdlRenderBackend::CreateOffscreen(720, 1280));
    engine.StepFrames(2);  // uploads and caches outside the measurement

    double total = 0;
    int frame = 0;
    for (auto _ : state) {
        if (fading) {
            // Each sprite at its own alpha, new every frame: no tint can be reused.
            float step = static_cast<float>(frame++ % 50) / 50.f;
            for (size_t i = 0; i < renderers.size(); ++i)
                renderers[i]->SetColor(
                    {1, 1, 1, 0.4f + 0.5f * std::fmod(step + static_cast<float>(i) * 0.0013f, 1.f)});
        }
        auto start = std::chrono::steady_clock::now();
        engine.StepFrames(1);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ms_per_frame"] = total / static_cast<double>(state.iterations());
    state.counters["target_ms"] = 8;
    engine::Screen::SetResolution(1080, 1920);
}

void BM_Draw500Sprites(benchmark::State& state) {
    DrawSprites(state, false);
}
void BM_Draw500FadingSprites(benchmark::State& state) {
    DrawSprites(state, true);
}

// A transition's spotlight: a black plane over the whole 720 x 1280 frame, drawn outside a
// star-shaped mesh mask a quarter of the view wide, over the 500 sprites.
void BM_Draw500SpritesUnderAStarHole(benchmark::State& state) {
    engine::Engine engine(std::make_unique<engine::FixedClock>());
    engine::Screen::SetResolution(720, 1280);
    auto cam = engine::GameObject::Create("Camera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "piece";
    sprite->width = sprite->height = 64;
    sprite->texture =
        std::make_shared<engine::Texture>("piece", 64, 64,
                                          engine::DrawPlaceholder(engine::PlaceholderShape::Circle, 64, 64,
                                                                  engine::Color{0.9f, 0.3f, 0.2f, 1}));
    engine::RandomSource random(7);
    for (int i = 0; i < 500; ++i) {
        auto go = engine::GameObject::Create("piece");
        go->transform().SetPosition(
            {random.Range(-3.3f, 3.3f), random.Range(-6.1f, 6.1f), random.Range(-1.f, 1.f)});
        go->AddComponent<engine::SpriteRenderer>()->SetSprite(sprite);
    }
    auto plane = engine::GameObject::Create("spotlight");
    plane->transform().SetLocalScale({7.2f, 12.8f, 1});
    auto* curtain = plane->AddComponent<engine::SpriteRenderer>();
    curtain->sortingLayerName = "Popup";
    curtain->SetColor(engine::Color::black);
    curtain->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
    auto star = std::make_shared<engine::Mesh>("star");
    star->vertices.push_back({0, 0, 0});
    std::vector<int> triangles;
    for (int i = 0; i < 10; ++i) {
        float angle = 1.5707964f + static_cast<float>(i) * 0.62831855f;
        float r = i % 2 ? 0.7f : 1.8f;
        star->vertices.push_back({r * std::cos(angle), r * std::sin(angle), 0});
        triangles.insert(triangles.end(), {0, 1 + i, 1 + (i + 1) % 10});
    }
    star->SetTriangles(triangles);
    engine::GameObject::Create("hole")->AddComponent<engine::SpriteMask>()->mesh = star;
    auto& renderer = engine.System<engine::RenderSystem>();
    renderer.SetBackend(engine::SdlRenderBackend::CreateOffscreen(720, 1280));
    engine.StepFrames(2);

    TimeFrames(state, engine, 16);
    engine::Screen::SetResolution(1080, 1920);
}

// One frame of play: level 19's board with the HUD over it (canvas, goal widgets, score bar,
// buttons), as `floe --level 19` draws it, into the 720 x 1280 target.
void BM_DrawPlayFrame(benchmark::State& state) {
    engine::Preferences::Install(nullptr);
    Larkspire::Diagnostics::Debugger::SetDebuggerInstance(
        std::make_shared<Larkspire::Diagnostics::DebuggerInstance>());
    OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
    engine::Engine engine(std::make_unique<engine::FixedClock>());
    engine::Screen::SetResolution(720, 1280);
    auto root = Function::InitLevelData();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    Data::Level* level = theme ? theme->LevelAt(19) : nullptr;
    if (!level) {
        state.SkipWithError("no level 19 in the level data");
        return;
    }
    PlayScene::Setup setup;
    setup.level = std::make_shared<Data::Level>(level->CopyForPlay());
    setup.seed = 7;
    PlayScene::Configure(std::move(setup));
    PlayScene::Register();
    engine.LoadScene(PlayScene::kName);
    auto& renderer = engine.System<engine::RenderSystem>();
    renderer.SetBackend(engine::SdlRenderBackend::CreateOffscreen(720, 1280));
    engine.StepFrames(30);  // the board settled, uploads and caches outside the measurement
    // The figure means nothing without the real HUD template drawn over the board.
    GameManager* gm = SLFUtils::GM();
    PlayOverlayHandler* hud = gm ? gm->playOverlayHandler.get_if() : nullptr;
    if (!hud || !hud->missionHandler.get_if() || !hud->scoreHandler.get_if()) {
        state.SkipWithError("no \"PlayOverlay\" HUD over the board");
        return;
    }

    TimeFrames(state, engine, 8);
    engine::Screen::SetResolution(1080, 1920);
}

BENCHMARK(BM_Draw500Sprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawPlayFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw500FadingSprites)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Draw500SpritesUnderAStarHole)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::puts("Draw: 500 sprites of 64x64 px with alpha, sorted, software renderer, 720x1280 target");
    std::puts("target: <= 8 ms per frame; with a full-frame star-hole spotlight over them: <= 16 ms");
    std::puts("play frame: level 19's board and HUD, software renderer, 720x1280: <= 8 ms");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
