#pragma once
// The play scene of the board benchmarks: an engine on a fixed 1/60 s clock, the game's services,
// a 540 x 960 camera, the game's view templates and a board scene.
#include <memory>

#include "board/BoardScene.h"
#include "board/BoardTemplates.h"
#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "modules/locator/DependencyResolverManager.h"
#include "platform/Debugger.h"
#include "platform/DebuggerInstance.h"
#include "screens/Function.h"

struct BoardBenchScene {
    engine::Engine engine{std::make_unique<engine::FixedClock>()};
    BoardScene board;
    GameManager* gm = nullptr;

    BoardBenchScene() {
        engine::Preferences::Install(nullptr);
        Larkspire::Diagnostics::Debugger::SetDebuggerInstance(
            std::make_shared<Larkspire::Diagnostics::DebuggerInstance>());
        OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
        engine::Screen::SetResolution(540, 960);
        engine::GameObject::Create("Main Camera")->AddComponent<engine::Camera>();
        Function::InitScale();
        BoardTemplates::RegisterAll();
        board = BoardScene::Create();
        gm = board.gm;
    }
    ~BoardBenchScene() {
        SLFUtils::GM(nullptr);
        Function::ResetScale();
    }
    BoardBenchScene(const BoardBenchScene&) = delete;
    BoardBenchScene& operator=(const BoardBenchScene&) = delete;
};
