#pragma once
// The pager widgets' world: the core services (the debug facade reports), a 720 x 1280 screen
// under a main camera of orthographic size 6.4 (100 px per world unit) and a root canvas of
// reference 720 x 1280, so that canvas units are screen pixels; origin of the pixels bottom-left.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/Services.h"

namespace floe_test {

class PagerTest : public support::ServicesTest {
  protected:
    PagerTest() {
        engine::Screen::Reset();
        engine::Screen::SetResolution(720, 1280);
        engine::SortingLayer::Reset();
        auto cam = engine::GameObject::Create("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 6.4f;
        auto c = engine::GameObject::Create("Canvas");
        canvas = c->AddComponent<engine::Canvas>();
        c->AddComponent<engine::CanvasScaler>();
    }
    ~PagerTest() override {
        engine::SortingLayer::Reset();
        engine::Screen::Reset();
    }

    // A rect under `parent` (the canvas when none), centred anchors and pivot.
    engine::RectTransform* Rect(const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                                engine::GameObject* parent = nullptr) {
        auto go = engine::GameObject::Create(name, parent ? parent : &canvas->gameObject());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    engine::Image* Box(const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                       engine::GameObject* parent = nullptr) {
        auto* image = Rect(name, pos, size, parent)->gameObject().AddComponent<engine::Image>();
        return image;
    }
    static engine::SpritePtr SpriteOf(const std::string& name, int w, int h) {
        auto s = std::make_shared<engine::Sprite>();
        s->name = name;
        s->width = w;
        s->height = h;
        return s;
    }
    void Layout() { engine::Canvas::ForceUpdateCanvases(); }

    // A press at `from`, `steps` moves along to `to` one frame apart, and a release there the
    // frame after the last move.
    void Drag(engine::Vector2 from, engine::Vector2 to, int steps) {
        engine::Input::Press(from);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            float k = static_cast<float>(i) / static_cast<float>(steps);
            engine::Input::Move({from.x + (to.x - from.x) * k, from.y + (to.y - from.y) * k});
            Frames(1);
        }
        engine::Input::Release(to);
        Frames(1);
    }

    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace floe_test
