#pragma once
// The game's popups in a bare scene: services on a fixed clock, a first theme of levels written
// to the level data, a main camera, and every game popup under one popup parent. Buttons are
// clicked through the pointer path, as a player (or a --script run) clicks them.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/UniformRandom.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "leveldata/ContextPool.h"
#include "leveldata/DataContainer.h"
#include "leveldata/JsonFileSystem.h"
#include "leveldata/LevelWriter.h"
#include "leveldata/ResourceFileSystem.h"
#include "screenfw/PopupManager.h"
#include "screenfw/PopupParent.h"
#include "screens/popups/GamePopups.h"
#include "support/LevelData.h"
#include "support/Services.h"

namespace popups_test {

class PopupsTest : public support::ServicesTest {
  protected:
    // Level i of the first theme has difficulty difficulties[i] (0 past the list).
    explicit PopupsTest(std::vector<int> themeSizes = {12, 5}, std::vector<int> difficulties = {}) {
        PopupManager::Clear();
        PopupManager::ClearPopups();
        engine::UniformRandom::Seed(3);
        // The real art, animations and settings beside a level data file of our own.
        const std::filesystem::path assets = dir.Path() / "assets";
        std::filesystem::create_directories(assets);
        for (const char* sub : {"animations", "sprites", "settings", "ui", "sounds", "text"})
            if (std::filesystem::exists(engine::Resources::Root() / sub))
                std::filesystem::create_directory_symlink(engine::Resources::Root() / sub, assets / sub);
        auto root = support::MakeRoot(themeSizes);
        for (size_t i = 0; i < difficulties.size() && i < (*root->themes)[0]->levels->size(); ++i)
            (*(*root->themes)[0]->levels)[i]->difficulty = difficulties[i];
        support::WriteFile(assets / "Data.Root.bin", LevelWriter::Write(*root));
        engine::Resources::SetRoot(assets);
        JsonFileSystem::SetFileSystem(std::make_shared<ResourceFileSystem>());
        ContextPool::Reset();
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();

        Engine().System<engine::InputSystem>();
        auto camera = engine::GameObject::Create("Main Camera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
        auto canvas = engine::GameObject::Create("PopupCanvas");
        auto* c = canvas->AddComponent<engine::Canvas>();
        c->renderMode = engine::RenderMode::ScreenSpaceOverlay;
        c->sortingOrder = 20;
        canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {768, 1366};
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        auto popups = engine::GameObject::Create("Popups", canvas.get());
        popups->SetActive(false);
        popups->AddComponent<engine::RectTransform>()->Stretch();
        GamePopups::BuildAll(popups->transform());
        popups->AddComponent<PopupParent>();
        popups->SetActive(true);
        Frames(1);
    }
    ~PopupsTest() override {
        if (SLFUtils::GM() == board) SLFUtils::GM(nullptr);
        PopupManager::Clear();
        PopupManager::ClearPopups();
        JsonFileSystem::SetFileSystem(nullptr);
        engine::Resources::ResetRoot();
    }

    // Opens a popup and keeps what it closes with.
    void Open(const std::string& name, const engine::Value& param = engine::Value()) {
        result.reset();
        ASSERT_TRUE(PopupManager::Show(name, param, [this](const engine::Value& v) { result = v; })) << name;
        Settle();
    }
    // Frames until no popup change runs (at most 5 s).
    void Settle() {
        for (int i = 0; i < 300 && PopupManager::IsChanging(); ++i) Frames(1);
        ASSERT_FALSE(PopupManager::IsChanging());
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // A press and release at the centre of the object through the pointer path, then settled.
    void Click(const std::string& path) {
        ASSERT_NE(engine::InputScript::FindPath(path), nullptr) << path;
        auto script = engine::InputScript::Parse("+1 click " + path + "\n");
        ASSERT_TRUE(script) << path;
        script->Play();
        for (int i = 0; i < 120 && engine::InputScript::Playing(); ++i) Frames(1);
        ASSERT_TRUE(engine::Input::System().FinishScript()) << path;
        Frames(1);
        Settle();
    }
    bool IsOpen(const std::string& name) {
        for (const std::string& n : PopupManager::StackNames())
            if (n == name) return true;
        return false;
    }
    engine::GameObject* Find(const std::string& path) { return engine::InputScript::FindPath(path); }
    template <typename T>
    T* Get(const std::string& path) {
        engine::GameObject* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
    // The clips started since the test began, in order.
    std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (auto& e : Engine().System<engine::AudioSystem>().record())
            if (e.kind == engine::AudioEvent::Kind::Play) clips.push_back(e.clip);
        return clips;
    }
    bool WasPlayed(const std::string& clip) {
        for (const std::string& c : Played())
            if (c == clip) return true;
        return false;
    }
    Data::Level* FirstThemeLevel(int i) { return Root::Data()->ThemeAt(0)->LevelAt(i); }
    // A board manager that only holds the level being played (its object never wakes).
    void Playing(std::vector<Data::MissionData> goals) {
        auto object = engine::GameObject::Create("GameManager");
        object->SetActive(false);
        board = object->AddComponent<GameManager>();
        auto level = std::make_shared<Data::Level>(*FirstThemeLevel(0));
        level->missionDatas = std::move(goals);
        board->CurrentLevel = level;
        SLFUtils::GM(board);
    }

    std::optional<engine::Value> result;
    GameManager* board = nullptr;
};

}  // namespace popups_test
