#include "app/GameApp.h"

#include <cstdio>
#include <ctime>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/UniformRandom.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"

namespace floe {

int RunGame(const AppOptions& options) {
    engine::Log::SetEcho(true);
    if (!options.dataDir.empty()) engine::DataFolder::SetPath(options.dataDir);
    engine::UniformRandom::Seed(options.seed ? options.seed : static_cast<uint32_t>(std::time(nullptr)));

    std::unique_ptr<engine::Clock> clock;
    if (options.headless)
        clock = std::make_unique<engine::FixedClock>();
    else
        clock = std::make_unique<engine::RealClock>();
    engine::Engine engine(std::move(clock));

    if (auto store = engine::SqlitePreferences::OpenInDataFolder())
        engine::Preferences::Install(std::move(store));

    engine::Engine::RegisterScene("Loading", [](engine::Scene&) { engine::GameObject::Create("Loading"); });
    engine.LoadScene("Loading");

    if (options.headless) {
        if (options.frames < 0) {
            std::fprintf(stderr, "floe: --headless needs --frames N\n");
            return 2;
        }
        for (int i = 0; i < options.frames && !engine.QuitRequested(); ++i) engine.StepFrames(1);
    } else {
        int frame = 0;
        engine.RunRealTime(engine.TargetFrameRate(),
                           [&] { return options.frames < 0 || ++frame < options.frames; });
    }
    engine.SendApplicationQuit();
    return 0;
}

}  // namespace floe
