#include "app/GameApp.h"

#include <cstdio>
#include <ctime>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/StartupHooks.h"
#include "engine/core/UniformRandom.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/GameWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"
#include "modules/LSTool.h"
#include "modules/locator/DependencyResolverManager.h"
#include "platform/DebuggerInstance.h"
#include "screenfw/spritekit/LSTool.h"
#include "screenfw/widgets/WidgetTemplates.h"
#include "screens/Function.h"
#include "screens/PlayLineCheck.h"
#include "screens/PlayScene.h"

namespace floe {
namespace {

// Until the game's own loading screen exists: a camera, a few pieces on tiles and a caption, so
// the window and screenshots show the drawing path working end to end.
void BuildLoadingScene(engine::Scene&) {
    engine::GameObject::Create("Loading");
    auto camera = engine::GameObject::Create("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->orthographicSize = 6.4f;

    const char* pieces[] = {"block_r", "block_g", "block_b", "block_y", "block_p", "block_o"};
    auto board = engine::GameObject::Create("Board");
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            engine::Vector3 at{(static_cast<float>(x) - 1.5f) * 1.4f, (static_cast<float>(y) - 2.f) * 1.4f,
                               0};
            auto tile = engine::GameObject::Create("Tile", board.get());
            tile->transform().SetLocalPosition(at);
            auto* t = tile->AddComponent<engine::SpriteRenderer>();
            t->SetSprite(engine::Sprites::FindOrPlaceholder((x + y) % 2 ? "tile_dark" : "tile"));
            t->sortingLayerName = "GameBoard";
            t->sortingOrder = -1;
            auto piece = engine::GameObject::Create(pieces[(x + y * 4 + x * y) % 6], board.get());
            piece->transform().SetLocalPosition(at);
            auto* p = piece->AddComponent<engine::SpriteRenderer>();
            p->SetSprite(engine::Sprites::FindOrPlaceholder(piece->name()));
            p->sortingLayerName = "GameBoard";
            p->sortingOrder = 4;
        }
    }
    auto title = engine::GameObject::Create("Title");
    title->transform().SetPosition({0, 4.2f, 0});
    auto* text = title->AddComponent<engine::TextMesh>();
    text->text = "floe";
    text->fontSize = 1.4f;
    text->sortingLayerName = "UI";
    auto caption = engine::GameObject::Create("Caption");
    caption->transform().SetPosition({0, -4.6f, 0});
    auto* loading = caption->AddComponent<engine::TextMesh>();
    loading->text = "Loading…";
    loading->fontSize = 0.6f;
    loading->SetColor({1, 1, 1, 0.8f});
    loading->sortingLayerName = "UI";
}

// A level played headless ends by itself; this many frames (an hour of play) is a hang.
constexpr int kPlayFrameCap = 60 * 60 * 60;

// The chosen level of the first theme as a copy for play; none (with the reason printed) otherwise.
std::shared_ptr<Data::Level> ChooseLevel(const std::shared_ptr<Data::Root>& root, int index) {
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    if (!theme) {
        std::fprintf(stderr, "floe: --level: the level data has no theme\n");
        return nullptr;
    }
    Data::Level* level = theme->LevelAt(index);
    if (!level) {
        std::fprintf(stderr, "floe: --level wants 0..%d (the first theme's levels), not %d\n",
                     theme->LevelCount() - 1, index);
        return nullptr;
    }
    return std::make_shared<Data::Level>(level->CopyForPlay());
}

// The level's driver from the flags.
PlayScene::Setup PlaySetup(const AppOptions& options, std::shared_ptr<Data::Level> level,
                           std::shared_ptr<PlayLineCheck> check) {
    PlayScene::Setup setup;
    setup.level = std::move(level);
    if (options.seedGiven) setup.seed = options.seed;
    if (options.autoplay) {
        setup.mode = PlayDriver::Mode::Autoplay;
    } else if (!options.moves.empty()) {
        setup.mode = PlayDriver::Mode::Moves;
        setup.moves = *ParsePlayMoves(options.moves, nullptr);
    }
    setup.output = [check](const std::string& line) {
        if (check) check->Line(line);
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    };
    return setup;
}

// Headless play of the level: until it ends, its moves are made, or its script has played and the
// board settled. Answers the exit code.
int RunLevelHeadless(engine::Engine& engine, const AppOptions& options) {
    const bool scripted = !options.script.empty();
    const int cap = options.frames >= 0 ? options.frames : kPlayFrameCap;
    for (int i = 0; i < cap && !engine.QuitRequested(); ++i) {
        engine.StepFrames(1);
        PlayDriver* driver = PlayScene::Driver();
        if (!driver) return 1;
        if (scripted && !driver->Finished() && !engine::InputScript::Playing() && driver->Settled())
            driver->Finish();
        if (driver->Finished()) return 0;
    }
    PlayDriver* driver = PlayScene::Driver();
    if (!driver) return 1;
    driver->Finish();
    if (options.frames >= 0) return 0;
    std::fprintf(stderr, "floe: the level did not end in %d frames\n", cap);
    return 1;
}

void PrintNoWindow(const std::string& why) {
    std::fprintf(stderr,
                 "floe: cannot open a window (%s).\n"
                 "floe: on a machine without a display, run headless: floe --headless --frames N "
                 "[--screenshot out.png]\n",
                 why.c_str());
}

}  // namespace

int RunGame(const AppOptions& options) {
    engine::Log::SetEcho(true);
    if (!options.dataDir.empty()) engine::DataFolder::SetPath(options.dataDir);
    if (options.seedGiven) {
        engine::UniformRandom::Seed(options.seed);
        LSCommon::LSTool::Seed(static_cast<int32_t>(options.seed));
    } else {
        engine::UniformRandom::Seed(static_cast<uint32_t>(std::time(nullptr)));
    }
    if (options.headless && options.frames < 0 && options.level < 0) {
        std::fprintf(stderr, "floe: --headless needs --frames N\n");
        return 2;
    }

    std::unique_ptr<engine::Clock> clock;
    if (options.headless)
        clock = std::make_unique<engine::FixedClock>();
    else
        clock = std::make_unique<engine::RealClock>();
    engine::Engine engine(std::move(clock));
    auto& renderSystem = engine.System<engine::RenderSystem>();
    auto& input = engine.System<engine::InputSystem>();  // reads the window's events every frame

    std::unique_ptr<engine::GameWindow> window;
    if (options.headless) {
        engine::Screen::SetResolution(options.width, options.height);
    } else {
        std::string error;
        window = engine::GameWindow::Open("floe", options.width, options.height, &error);
        std::unique_ptr<engine::SdlRenderBackend> backend;
        if (window) backend = window->CreateBackend(options.softwareRenderer);
        if (!backend) {
            PrintNoWindow(window ? "no renderer for the window" : error);
            return 1;
        }
        renderSystem.SetBackend(std::move(backend));
        engine.System<engine::AudioSystem>().OpenDevice();  // falls back to recording, with a log line
    }

    if (auto store = engine::SqlitePreferences::OpenInDataFolder())
        engine::Preferences::Install(std::move(store));

    // Until the loading screen and the director exist, start-up fills the service locator and
    // loads the level data of the chosen set here.
    OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
    Larkspire::Diagnostics::DebuggerInstance::RegisterStartupHooks();
    engine::StartupHooks::Run(engine::StartupPhase::BeforeSceneLoad);
    if (!options.dataSet.empty()) Function::DataSet(options.dataSet);
    auto root = Function::InitLevelData();
    std::shared_ptr<PlayLineCheck> check;

    engine::Engine::RegisterScene("Loading", BuildLoadingScene);
    OrvModule::SpriteRoot::LSTool::InstallToolkitThresholds();
    engine::Engine::RegisterScene("WidgetShowcase", [](engine::Scene&) { WidgetTemplates::BuildShowcase(); });
    if (options.level >= 0) {
        auto level = ChooseLevel(root, options.level);
        if (!level) return 2;
        if (options.check) check = std::make_shared<PlayLineCheck>();
        PlayScene::Configure(PlaySetup(options, std::move(level), check));
        PlayScene::Register();
        engine.LoadScene(PlayScene::kName);
    } else {
        engine.LoadScene("Loading");
    }
    engine::StartupHooks::Run(engine::StartupPhase::AfterSceneLoad);
    if (!options.script.empty()) {
        auto script = engine::InputScript::Load(options.script);
        if (!script) return 2;  // the error names the file and line
        script->Play();
    }

    int status = 0;
    if (options.headless && options.level >= 0) {
        status = RunLevelHeadless(engine, options);
        if (check && !check->Ok()) {
            for (const std::string& fault : check->Faults()) std::fprintf(stderr, "check: %s\n", fault.c_str());
            if (status == 0) status = 3;
        }
    } else if (options.headless) {
        for (int i = 0; i < options.frames && !engine.QuitRequested(); ++i) engine.StepFrames(1);
    } else {
        int frame = 0;
        engine.RunRealTime(engine.TargetFrameRate(), [&] {
            for (const auto& e : window->PumpEvents()) {
                bool escape = e.kind == engine::PlatformEvent::Kind::KeyDown && e.key == "Escape";
                if (e.kind == engine::PlatformEvent::Kind::Quit || escape) engine.RequestQuit();
            }
            return options.frames < 0 || ++frame < options.frames;
        });
        // A level left before its end still gets its end line.
        if (PlayDriver* driver = options.level >= 0 ? PlayScene::Driver() : nullptr) driver->Finish();
    }

    if (!options.screenshot.empty()) {
        if (renderSystem.SaveScreenshot(options.screenshot))
            std::fprintf(stderr, "floe: screenshot written to %s\n", options.screenshot.c_str());
        else
            status = 1;
    }
    if (!input.applicationQuitSent()) engine.SendApplicationQuit();
    // The window's renderer goes before the window.
    renderSystem.SetBackend(nullptr);
    window.reset();
    return status;
}

}  // namespace floe
