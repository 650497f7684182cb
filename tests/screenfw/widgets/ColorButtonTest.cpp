// Colour buttons tint their target while held; the UI button that tints every graphic under its
// target; the camera rendered on demand into a texture.
#include <gtest/gtest.h>

#include "engine/core/BoxCollider.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "screenfw/KitFixture.h"
#include "screenfw/widgets/ButtonGraphics.h"
#include "screenfw/widgets/ColorButton.h"
#include "screenfw/widgets/RenderTextureCamera.h"

namespace {

// Exercises three widgets: a button that tints the sprite and text of its target, a UI button that
// fades a whole tree of graphics, and a camera that renders when asked. Presses are simulated and
// followed by frames, so that the widgets handle them before colours are read. Objects are built
// inactive and switched on once their fields are set, because the widgets read those fields on
// waking. The button, sprite and text members refer to whatever Make built last.
class ColorButtonTest : public floe_test::KitTest {
  protected:
    engine::ToolkitButton* button = nullptr;
    engine::ToolkitSprite* sprite = nullptr;
    engine::TextMesh* text = nullptr;
    ColorButton* Make(bool upColorOriginal, bool random = false) {
        auto go = engine::GameObject::Create("Button", root);
        // The collider gives the simulated press in world space something to hit.
        go->AddComponent<engine::BoxCollider>();
        button = go->AddComponent<engine::ToolkitButton>();
        auto target = engine::GameObject::Create("Label", go.get());
        // Sprite and text mesh sit on the same target with different colours, so the tests can see
        // that one press reaches both and which colour was remembered.
        sprite = target->AddComponent<engine::ToolkitSprite>();
        sprite->SetColor({0.2f, 0.4f, 0.6f, 1});
        text = target->AddComponent<engine::TextMesh>();
        text->SetColor({0.1f, 0.1f, 0.1f, 1});
        // Adding ColorButton to an active object would wake it before its button, target and
        // colours are assigned.
        go->SetActive(false);
        auto* cb = go->AddComponent<ColorButton>();
        cb->button = engine::Ref<engine::ToolkitButton>(button);
        cb->targetObject = engine::Ref<engine::GameObject>(target.get());
        cb->downColor = engine::Color::red;
        cb->upColor = engine::Color::green;
        cb->upColorOriginal = upColorOriginal;
        cb->randomColor = random;
        go->SetActive(true);
        Frames(1);
        return cb;
    }
    // Presses without releasing, so the held colour can be checked before Release ends it.
    void Click() {
        engine::Input::PressAtWorld({0, 0, 0});
        Frames(1);
    }
    void Release() {
        engine::Input::ReleaseAtWorld({0, 0, 0});
        Frames(1);
    }
};

TEST_F(ColorButtonTest, TintsWhileHeldAndRestoresTheUpColour) {
    for (bool original : {false, true}) {
        ColorButton* cb = Make(original);
        // One colour is remembered for the whole target. With upColorOriginal set, the sprite
        // therefore also returns to the text's 0.1 grey and not to its own 0.2, 0.4, 0.6.
        EXPECT_EQ(cb->originalColor, (engine::Color{0.1f, 0.1f, 0.1f, 1}));  // the text mesh is found last
        Click();
        EXPECT_EQ(sprite->color(), engine::Color::red);
        EXPECT_EQ(text->color(), engine::Color::red);
        Release();
        engine::Color up = original ? cb->originalColor : engine::Color::green;
        EXPECT_EQ(sprite->color(), up);
        EXPECT_EQ(text->color(), up);
        // Removed before the next pass, which puts a new button at the same place, where the old
        // one could take the press.
        engine::GameObject::DestroyImmediate(&cb->gameObject());
    }
}

TEST_F(ColorButtonTest, RandomPressColoursComeFromTheSix) {
    ColorButton* cb = Make(false, true);
    // The pick is random, so the check is membership of the list, and a repeated colour is fine.
    for (int i = 0; i < 5; ++i) {
        Click();
        EXPECT_NE(std::find(ColorButton::colors.begin(), ColorButton::colors.end(), sprite->color()),
                  ColorButton::colors.end());
        Release();
    }
    // Yellow in its byte form: 235 / 255 = 0.92156863 and 4 / 255 = 0.015686275.
    EXPECT_EQ(ColorButton::colors[5], (engine::Color{1, 0.92156863f, 0.015686275f, 1}));
    (void)cb;
}

TEST_F(ColorButtonTest, ButtonGraphicsTintsEveryGraphicUnderItsTarget) {
    auto go = engine::GameObject::Create("Shop", root);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {2, 2};
    auto* back = go->AddComponent<engine::Image>();
    auto icon = engine::GameObject::Create("Icon", go.get());
    icon->AddComponent<engine::RectTransform>();
    auto* iconImage = icon->AddComponent<engine::Image>();
    auto deep = engine::GameObject::Create("Badge", icon.get());
    deep->AddComponent<engine::RectTransform>();
    auto* badge = deep->AddComponent<engine::Image>();
    go->SetActive(false);
    auto* b = go->AddComponent<ButtonGraphics>();
    b->targetGraphic = engine::Ref<engine::Graphic>(back);
    b->colors.pressedColor = {0.5f, 0.5f, 0.5f, 0.5f};
    b->colors.fadeDuration = 0.1f;
    go->SetActive(true);
    // Three means the target itself, its child and the grandchild, so the search goes deeper than
    // direct children.
    EXPECT_EQ(b->Graphics().size(), 3u);

    engine::Input::PressOn(*go);
    // Ten frames last about 0.17 s, longer than the 0.1 s fade. On scaled time the tint would not
    // move at all. The scale is global and is set back to 1 below.
    engine::Time::SetTimeScale(0);  // the cross-fade runs on unscaled time
    Frames(10);
    for (engine::Graphic* g : {static_cast<engine::Graphic*>(back), static_cast<engine::Graphic*>(iconImage),
                               static_cast<engine::Graphic*>(badge)}) {
        EXPECT_NEAR(g->canvasTint().r, 0.5f, 1e-4f) << g->gameObject().name();
        EXPECT_NEAR(g->canvasTint().a, 0.5f, 1e-4f) << g->gameObject().name();
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(ColorButtonTest, RenderTextureCameraRendersOnDemandAtScreenSize) {
    // Set before the object is activated, because useFullScreen copies the screen size on waking.
    engine::Screen::SetResolution(1080, 1920);
    auto go = engine::GameObject::Create("Capture");
    go->SetActive(false);
    // Leaves the fixture's camera as the main one.
    go->AddComponent<engine::Camera>()->isMain = false;
    auto* rtc = go->AddComponent<RenderTextureCamera>();
    rtc->useFullScreen = true;
    go->SetActive(true);
    EXPECT_EQ(rtc->width, 1080);
    EXPECT_EQ(rtc->height, 1920);
    // A disabled camera takes no part in normal frames; it draws when BuildTexture2D asks for it.
    EXPECT_FALSE(go->GetComponent<engine::Camera>()->enabled());
    // A smaller target keeps the test quick.
    rtc->width = 54;
    rtc->height = 96;
    engine::TexturePtr t = rtc->BuildTexture2D();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width(), 54);
    engine::TexturePtr same = t;
    // A texture that already has the right size is filled again and the caller's pointer stays the
    // same.
    rtc->BuildTexture2D(same);
    EXPECT_EQ(same, t);
    EXPECT_NE(rtc->Clear(), nullptr);
    // Clear has to leave all layer bits set, or later captures would miss objects.
    EXPECT_EQ(go->GetComponent<engine::Camera>()->cullingMask, ~0u);
}

}  // namespace
