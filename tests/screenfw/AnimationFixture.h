#pragma once
// The screen fixture with a camera over a 720x1280 screen (one pixel 0.01 world units) and frames
// of 0.01 s, so animation times land on frames: a tween made between frames takes its first update
// in the next frame at 0 s, so t seconds in is frame 1 + 100 t.
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "screenfw/ScreenFixture.h"

namespace screen_test {

class AnimationTest : public ScreenTest {
  protected:
    AnimationTest() {
        engine::Screen::SetResolution(720, 1280);
        engine::SortingLayer::Reset();
        auto cam = engine::GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->orthographicSize = 6.4f;
        Engine().SetFixedStep(0.01);
    }
    ~AnimationTest() override { engine::Screen::SetResolution(1080, 1920); }

    // A popup under a popup parent: a canvas on the popup layer, a curtain and a root rect.
    struct Popup {
        engine::GameObject* object;
        engine::Image* curtain;
        engine::RectTransform* root;
    };
    Popup MakePopup(const std::string& name, engine::GameObject* parent) {
        auto go = engine::GameObject::Create(name, parent);
        go->AddComponent<JournalPopup>();
        auto* canvas = go->AddComponent<engine::Canvas>();
        canvas->sortingLayerName = "Popup";
        go->AddComponent<engine::CanvasScaler>();
        auto curtain = engine::GameObject::Create("Curtain", go.get());
        curtain->AddComponent<engine::RectTransform>()->Stretch();
        auto* image = curtain->AddComponent<engine::Image>();
        auto root = engine::GameObject::Create("Root", go.get());
        auto* rt = root->AddComponent<engine::RectTransform>();
        rt->Stretch();
        auto panel = engine::GameObject::Create("Panel", root.get());
        panel->AddComponent<engine::RectTransform>()->sizeDelta = {300, 200};
        panel->AddComponent<engine::Image>();
        return {go.get(), image, rt};
    }
    engine::GameObject* PopupParentObject() {
        auto root = engine::GameObject::Create("Popups");
        root->SetActive(false);
        return root.get();
    }
    void Register(engine::GameObject* parent) {
        parent->AddComponent<PopupParent>();
        parent->SetActive(true);
    }
};

}  // namespace screen_test
