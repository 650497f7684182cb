// Several cameras in one frame: one draw list per camera in depth order, each drawn over the one
// before; object layers culled per camera; the veil once over the last pass.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/RenderFixture.h"
#include "engine/render/SdlRenderBackend.h"
#include "support/TempDir.h"

namespace {

using engine::Color;
using engine::DrawList;
using Names = std::vector<std::string>;

Names CameraNames(const std::vector<DrawList>& passes) {
    Names out;
    for (const auto& p : passes) out.push_back(p.cameraName);
    return out;
}

// The fixture's camera ("Camera", depth 0) looks at a red 4 x 4 board at the origin; an overlay
// camera 100 units to the right at depth 1 looks at a green 1 x 1 popup. Both are 40 px per
// unit, so their centres land on the same screen pixel (100, 200).
struct TwoCameras : floe_test::RenderFixture {
    engine::Camera* overlay = nullptr;
    engine::SpriteRenderer* board = nullptr;
    engine::SpriteRenderer* popup = nullptr;

    TwoCameras() {
        board = AddSprite("board", "red", {0, 0, 0});
        board->gameObject().transform().SetLocalScale(4);
        popup = AddSprite("popup", "green", {100, 0, 0});
        overlay = AddCamera("Overlay", {100, 0, -10}, 1);
        overlay->backgroundColor = Color::blue;
    }

    engine::Camera* AddCamera(const std::string& name, engine::Vector3 at, int depth) {
        auto go = engine::GameObject::Create(name);
        go->transform().SetPosition(at);
        auto* cam = go->AddComponent<engine::Camera>();
        cam->isMain = false;
        cam->orthographicSize = 5;
        cam->depth = depth;
        return cam;
    }

    const std::vector<DrawList>& Passes() {
        t.Frames(1);
        return Renderer().drawPasses();
    }
};

TEST(Cameras, OnePassPerCameraByDepthTiesInHierarchyOrder) {
    TwoCameras f;
    auto* top = f.AddCamera("Top", {0, 0, -10}, 2);  // made before a lower one
    f.AddCamera("Tie", {0, 0, -10}, 1);
    f.AddCamera("Under", {0, 0, -10}, -1)->gameObject().SetActive(false);
    const auto& passes = f.Passes();
    EXPECT_EQ(CameraNames(passes), (Names{"Camera", "Overlay", "Tie", "Top"}));
    EXPECT_TRUE(passes[0].clears);
    EXPECT_FALSE(passes[1].clears);  // DepthOnly unless told: drawn over the board
    EXPECT_EQ(passes[1].Order(), (Names{"board", "popup"}));
    EXPECT_EQ(f.Renderer().drawList().cameraName, "Camera");  // the main camera's pass

    top->SetEnabled(false);
    f.overlay->clearFlags = engine::CameraClearFlags::SolidColor;
    f.camera->clearFlags = engine::CameraClearFlags::DepthOnly;  // the lowest clears all the same
    const auto& again = f.Passes();
    EXPECT_EQ(CameraNames(again), (Names{"Camera", "Overlay", "Tie"}));
    EXPECT_TRUE(again[0].clears);
    EXPECT_TRUE(again[1].clears);
    EXPECT_FALSE(again[2].clears);
}

// The cameras are kept in a list of their own, not found by a walk: the list must still answer in
// hierarchy order, not the order they were made in, and drop what the walk would not see.
TEST(Cameras, TheListFollowsTheHierarchyNotTheOrderTheCamerasWereMadeIn) {
    TwoCameras f;  // roots: "Camera", "board", "popup", "Overlay"
    auto* nested = f.AddCamera("Nested", {0, 0, -10}, 0);
    nested->gameObject().SetParent(&f.board->gameObject());  // now before "Overlay"
    auto* doomed = f.AddCamera("Doomed", {0, 0, -10}, 0);
    auto* hidden = f.AddCamera("Hidden", {0, 0, -10}, 0);
    hidden->gameObject().SetParent(&f.popup->gameObject());
    f.popup->gameObject().SetActive(false);
    engine::GameObject::Destroy(&doomed->gameObject());  // still alive until the frame's end

    auto names = [] {
        Names out;
        for (engine::Camera* c : engine::Camera::All()) out.push_back(c->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(), (Names{"Camera", "Nested", "Overlay", "Doomed"}));
    doomed->SetEnabled(false);
    f.t.Frames(1);
    EXPECT_EQ(names(), (Names{"Camera", "Nested", "Overlay"}));

    f.camera->isMain = false;
    nested->isMain = true;
    EXPECT_EQ(engine::Camera::main(), nested);
    f.popup->gameObject().SetActive(true);
    EXPECT_EQ(names(), (Names{"Camera", "Nested", "Hidden", "Overlay"}));
}

TEST(Cameras, ASingleCameraIsTheOnlyPassAndNoCameraStillListsTheItems) {
    floe_test::RenderFixture f;
    f.AddSprite("piece", "red", {0, 0, 0});
    f.t.Frames(1);
    const auto& passes = f.Renderer().drawPasses();
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(&passes[0], &f.Renderer().drawList());
    EXPECT_TRUE(passes[0].clears);

    f.camera->SetEnabled(false);
    const auto& list = f.Draw();
    EXPECT_FALSE(list.hasCamera);
    EXPECT_EQ(list.Order(), (Names{"piece"}));
}

TEST(Cameras, EachCameraDrawsOnlyTheLayersInItsMask) {
    TwoCameras f;
    f.popup->gameObject().transform().SetPosition({0, 0, -1});  // in both views
    ASSERT_TRUE(f.popup->gameObject().SetLayer(5));
    f.overlay->transform().SetPosition({0, 0, -10});
    EXPECT_EQ(f.Passes()[1].Order(), (Names{"board", "popup"}));  // every layer by default

    f.camera->cullingMask = ~(1u << 5);
    f.overlay->cullingMask = 1u << 5;
    const auto& passes = f.Passes();
    EXPECT_EQ(passes[0].Order(), (Names{"board"}));
    EXPECT_EQ(passes[1].Order(), (Names{"popup"}));
    // A mask on a culled layer cuts nothing in that camera's pass.
    auto mask = engine::GameObject::Create("hole");
    mask->SetLayer(5);
    mask->AddComponent<engine::SpriteMask>()->sprite = floe_test::SolidSprite("area", Color::white, 80);
    EXPECT_TRUE(f.Passes()[0].masks.empty());
    EXPECT_EQ(f.Renderer().drawPasses()[1].masks.size(), 1u);
    // Drawn into a texture, the same mask holds.
    engine::TexturePtr tex = f.Renderer().RenderToTexture(*f.camera, 20, 40);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->GetPixel(10, 20) & 0xFFFFFFu, 0xFF0000u);  // the board, not the popup over it
}

TEST(Cameras, TheVeilIsDrawnOnceOverTheLastPass) {
    TwoCameras f;
    f.Renderer().SetVeil(Color{0, 0, 0, 0.5f});
    const auto& passes = f.Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].Find(engine::RenderSystem::kVeilName), nullptr);
    ASSERT_FALSE(passes[1].items.empty());
    const auto& veil = passes[1].items.back();
    EXPECT_EQ(veil.objectName, engine::RenderSystem::kVeilName);
    EXPECT_FLOAT_EQ(veil.quad[0].x, 97.5f);  // over the overlay camera's view
    EXPECT_EQ(f.Renderer().drawList().Find(engine::RenderSystem::kVeilName), nullptr);
}

// The composited picture, through the headless screenshot and through a backend that keeps its
// pixels: the popup over the board, the board around it, the lowest camera's background beyond.
TEST(Cameras, TheFrameShowsEveryCameraOverTheOneBelow) {
    for (bool withBackend : {false, true}) {
        SCOPED_TRACE(withBackend ? "offscreen backend" : "headless screenshot");
        TwoCameras f;
        if (withBackend)
            f.Renderer().SetBackend(
                engine::SdlRenderBackend::CreateOffscreen(TwoCameras::kWidth, TwoCameras::kHeight));
        support::TempDir dir;
        auto pixels = [&](std::vector<std::pair<int, int>> at) {
            f.t.Frames(1);
            std::string path = (dir / "shot.png").string();
            EXPECT_TRUE(f.Renderer().SaveScreenshot(path));
            std::vector<uint32_t> out;
            SDL_Surface* loaded = IMG_Load(path.c_str());
            if (!loaded) return out;
            SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(loaded);
            for (auto [x, y] : at)
                out.push_back(static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xFFFFFFu);
            SDL_FreeSurface(s);
            return out;
        };
        // Centre, 1.5 units right of it, a corner.
        std::vector<std::pair<int, int>> at{{100, 200}, {160, 200}, {5, 5}};
        EXPECT_EQ(pixels(at), (std::vector<uint32_t>{0x00FF00u, 0xFF0000u, 0x000000u}));
        f.overlay->clearFlags = engine::CameraClearFlags::SolidColor;
        EXPECT_EQ(pixels(at), (std::vector<uint32_t>{0x00FF00u, 0x0000FFu, 0x0000FFu}));
    }
}

}  // namespace
