#pragma once
// A screen under a camera at z -10 showing 12.8 world units of height, so that at
// 720x1280 one screen pixel is 0.01 world units; a root canvas ("Canvas", reference 720x1280)
// spans it. Helpers build rects, images and buttons under it.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestEngine.h"

namespace floe_test {

struct UiFixture {
    TestEngine t;
    engine::Camera* camera = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;

    explicit UiFixture(int width = 720, int height = 1280, float match = 0) {
        engine::Screen::SetResolution(width, height);
        engine::SortingLayer::Reset();
        auto cam = engine::GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 6.4f;
        camera->backgroundColor = engine::Color::black;
        canvas = MakeCanvas("Canvas");
        scaler = canvas->gameObject().AddComponent<engine::CanvasScaler>();
        scaler->matchWidthOrHeight = match;
    }
    ~UiFixture() {
        engine::Screen::SetResolution(1080, 1920);
        engine::SortingLayer::Reset();
    }

    engine::Canvas* MakeCanvas(const std::string& name, const std::string& layer = "UI", int order = 0,
                               engine::GameObject* parent = nullptr) {
        auto go = engine::GameObject::Create(name, parent);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingLayerName = layer;
        c->sortingOrder = order;
        return c;
    }

    // A rect under `parent` (the canvas when none): centred anchors and pivot unless changed.
    engine::RectTransform* Rect(const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                                engine::GameObject* parent = nullptr) {
        auto go = engine::GameObject::Create(name, parent ? parent : &canvas->gameObject());
        auto* rt = go->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return rt;
    }
    engine::Image* Box(const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                       engine::GameObject* parent = nullptr, engine::Color color = engine::Color::white) {
        auto* rt = Rect(name, pos, size, parent);
        auto* image = rt->gameObject().AddComponent<engine::Image>();
        image->SetColor(color);
        return image;
    }

    void Layout() { engine::Canvas::ForceUpdateCanvases(); }
    const engine::DrawList& Draw() {
        t.Frames(1);
        return engine::Engine::Get().System<engine::RenderSystem>().drawList();
    }
    // Screen pixels of a canvas point at 720x1280 (the canvas spans the screen).
    static engine::Vector2 Px(float x, float y) { return {x, y}; }
};

}  // namespace floe_test
