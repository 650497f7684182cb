#pragma once
// A small drawable world for the drawing tests: a 200x400 px screen, a camera at z -10 showing
// 5 x 10 world units (40 px per unit), and an atlas of solid 1 x 1 unit sprites.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "support/TestEngine.h"

namespace floe_test {

inline engine::SpritePtr SolidSprite(const std::string& name, engine::Color color, int px = 40) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    s->width = s->height = px;
    s->pixelsPerUnit = 40;
    s->texture = engine::Texture::Solid(name, px, px, color.ToArgb32());
    return s;
}

struct RenderFixture {
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 400;

    TestEngine t;
    std::shared_ptr<engine::MemorySpriteAtlas> atlas = std::make_shared<engine::MemorySpriteAtlas>("test");
    engine::Camera* camera = nullptr;

    RenderFixture() {
        engine::Screen::SetResolution(kWidth, kHeight);
        engine::SortingLayer::Reset();
        auto cam = engine::GameObject::Create("Camera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = engine::Color::black;
        for (auto [name, color] : {std::pair{"red", engine::Color::red},
                                   {"green", engine::Color::green},
                                   {"blue", engine::Color::blue},
                                   {"white", engine::Color::white}})
            atlas->Add(SolidSprite(name, color));
        engine::Sprites::AddAtlas(atlas);
    }
    ~RenderFixture() {
        engine::Screen::SetResolution(1080, 1920);
        engine::SortingLayer::Reset();
    }

    engine::SpriteRenderer* AddSprite(const std::string& object, const std::string& sprite,
                                      engine::Vector3 at, const std::string& layer = "Default", int order = 0,
                                      engine::GameObject* parent = nullptr) {
        auto go = engine::GameObject::Create(object, parent);
        go->transform().SetPosition(at);
        auto* r = go->AddComponent<engine::SpriteRenderer>();
        r->SetSprite(engine::Sprites::Find(sprite));
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }

    engine::RenderSystem& Renderer() { return engine::Engine::Get().System<engine::RenderSystem>(); }
    const engine::DrawList& Draw() {
        t.Frames(1);
        return Renderer().drawList();
    }
};

}  // namespace floe_test

namespace floe_test {

// The scene both the draw-list and the screenshot tests look at (x, y in world units; 40 px
// per unit, pixel = ((x + 2.5) * 40, (5 - y) * 40)):
//   back   red 2 x 2 at the origin
//   front  blue 1 x 1 at (0.5, 0.5), nearer the camera: over back although created first
//   glass  white at half alpha at (-0.5, -0.5), sorting order 1: over back
//   tie-a, tie-b  red then green at (-2, 0) with equal keys: tie-b is drawn last
//   title  green on the UI layer at (0, 3)
//   spill  green at (1, -3), visible inside a 2 x 2 mask at (0, -3) only
struct SmallScene : RenderFixture {
    SmallScene() {
        AddSprite("front", "blue", {0.5f, 0.5f, -1});
        auto* back = AddSprite("back", "red", {0, 0, 0});
        back->gameObject().transform().SetLocalScale(2);
        AddSprite("glass", "white", {-0.5f, -0.5f, 0}, "Default", 1)->SetColor({1, 1, 1, 0.5f});
        AddSprite("tie-a", "red", {-2, 0, 0});
        AddSprite("tie-b", "green", {-2, 0, 0});
        AddSprite("title", "green", {0, 3, 0}, "UI");
        auto* mask = engine::GameObject::Create("mask")->AddComponent<engine::SpriteMask>();
        mask->gameObject().transform().SetPosition({0, -3, 0});
        mask->sprite = SolidSprite("area", engine::Color::white, 80);
        AddSprite("spill", "green", {1, -3, 0})->maskInteraction =
            engine::SpriteMaskInteraction::VisibleInsideMask;
    }
};

}  // namespace floe_test
