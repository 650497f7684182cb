// Pointer hits through the input system: UI graphics and the board's colliders in one
// front-to-back walk, events going up from the hit graphic to the object that takes them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/input/Input.h"
#include "engine/input/InputBlocker.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/PlaceholderArt.h"
#include "engine/render/Texture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UiFixture.h"

using engine::GameObject;
using engine::Input;
using engine::Vector2;

namespace {

using Journal = std::vector<std::string>;

// Records a click on an object that has no button. The journal is borrowed and must be alive
// whenever a click arrives.
class ClickNote : public engine::Component {
  public:
    ClickNote(Journal* j, std::string name) : journal(j), name(std::move(name)) {}
    void OnPointerClick(const engine::PointerEventData&) override { journal->push_back(name); }
    Journal* journal;
    std::string name;
};

// 720x1280 screen, 0.01 world units per pixel, origin of the world at the screen's centre:
//   Play      a button 200x100 at the centre (pixels 260-460 x 590-690), icon 50x50 on it
//   cell      a board collider 2x2 world units at the origin (pixels 260-460 x 540-740)
//   Backdrop  a full-screen button on a "Default" canvas, under the board
struct HitScene : floe_test::UiFixture {
    // Buttons and ClickNotes write here, so its contents tell who took a click, and in what order.
    Journal journal;
    engine::Button* play = nullptr;
    GameObject* cell = nullptr;
    engine::Canvas* backdrop = nullptr;

    HitScene() {
        backdrop = MakeCanvas("BackdropCanvas", "Default", 0);
        AddButton("Backdrop", {0, 0}, {720, 1280}, &backdrop->gameObject());
        auto go = GameObject::Create("cell");
        go->AddComponent<engine::BoxCollider>()->size = {2, 2, 0};
        go->AddComponent<ClickNote>(&journal, "cell");
        cell = go.get();
        play = AddButton("Play", {0, 0}, {200, 100});
        // The icon has no click handler of its own; a hit on it has to travel up to Play.
        Box("PlayIcon", {0, 0}, {50, 50}, &play->gameObject());
        // Works out the rects of the scene as built. Tests that add or move something call it
        // again.
        Layout();
    }
    // Without a parent the button goes on the main canvas. The listener keeps `this`, so the scene
    // must not move.
    engine::Button* AddButton(const std::string& name, Vector2 pos, Vector2 size, GameObject* parent = nullptr) {
        auto* image = Box(name, pos, size, parent);
        auto* b = image->gameObject().AddComponent<engine::Button>();
        b->onClick.AddListener([this, name] { journal.push_back(name); });
        return b;
    }
    // Takes screen pixels, with y growing upwards. Clearing first makes the result this click's
    // alone, and an empty one means that nobody acted on it.
    Journal Click(Vector2 screen) {
        journal.clear();
        Input::Press(screen);
        Input::Release(screen);
        t.Frames(1);
        return journal;
    }
};

// Every case gets a new scene, changes it, lays it out and clicks once, so no case depends on an
// earlier one.
TEST(UiHits, EachRuleAsATable) {
    struct Case {
        const char* what;
        // Null leaves the scene as built.
        std::function<void(HitScene&)> setup;
        Vector2 at;
        Journal expected;
    };
    // Both `centre` and `icon` lie on the icon, which covers pixels 335-385 x 615-665. `cellOnly`
    // is inside the cell but under the button's lower edge at 590, and `nothing` is outside both,
    // where only the backdrop is left.
    const Vector2 centre{360, 640}, icon{365, 645}, cellOnly{300, 560}, nothing{600, 100};
    const Case cases[] = {
        {"the button over the board's collider", nullptr, centre, {"Play"}},
        {"its icon clicks the button", nullptr, icon, {"Play"}},
        {"the collider where no UI is over it", nullptr, cellOnly, {"cell"}},
        {"a canvas under the board where nothing else is", nullptr, nothing, {"Backdrop"}},
        {"interactable off: the button takes the hit and does nothing",
         [](HitScene& s) { s.play->interactable = false; }, centre, {}},
        {"a canvas group not interactable", [](HitScene& s) {
             // The group still blocks the pointer, so the result is empty and the cell behind gets
             // nothing.
             s.canvas->gameObject().AddComponent<engine::CanvasGroup>()->interactable = false;
         }, centre, {}},
        {"a canvas group that blocks no raycasts lets the hit through", [](HitScene& s) {
             s.canvas->gameObject().AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
         }, centre, {"cell"}},
        {"a raycast target off on the button and its icon", [](HitScene& s) {
             // The icon has to be switched off too: left on, it would take the hit and pass it up
             // to the button.
             for (auto* g : s.play->gameObject().GetComponentsInChildren<engine::Graphic>()) g->raycastTarget = false;
         }, icon, {"cell"}},
        {"outside a rect mask above the button", [](HitScene& s) {
             // Centred at y 25 and 50 high, the clip covers pixels 640 to 690. The click at 600 is
             // on the button but below the clip, so it falls through to the cell.
             auto* clip = s.Rect("clip", {0, 25}, {200, 50});  // the button's top half
             clip->gameObject().AddComponent<engine::RectMask2D>();
             s.play->transform().SetParent(&clip->transform(), false);
             // The new parent's centre is 25 higher, so -25 puts the button back where it was.
             s.play->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -25};
         }, Vector2{360, 600}, {"cell"}},
        {"inside that rect mask", [](HitScene& s) {
             // The same clip as before; now the click at 680 is inside both it and the button.
             auto* clip = s.Rect("clip", {0, 25}, {200, 50});
             clip->gameObject().AddComponent<engine::RectMask2D>();
             s.play->transform().SetParent(&clip->transform(), false);
             s.play->GetComponent<engine::RectTransform>()->anchoredPosition = {0, -25};
         }, Vector2{360, 680}, {"Play"}},
        {"outside the shape of a mask's image (a circle's corner)", [](HitScene& s) {
             // The click at (263, 593) is 3 pixels in from the lower left corner of the 200x100
             // box. On the 64x32 image that is about (0.96, 0.96), still in its corner pixel,
             // which the disc doesn't cover.
             auto* round = s.Box("round", {0, 0}, {200, 100});
             auto sprite = std::make_shared<engine::Sprite>();
             sprite->name = "disc";
             sprite->width = 64;
             sprite->height = 32;
             sprite->texture = std::make_shared<engine::Texture>(
                 "disc", 64, 32, engine::DrawPlaceholder(engine::PlaceholderShape::Circle, 64, 32, engine::Color::white));
             round->SetSprite(sprite);
             round->raycastTarget = false;  // only a shape here
             round->gameObject().AddComponent<engine::Mask>();
             s.play->transform().SetParent(&round->transform(), false);
         }, Vector2{263, 593}, {"cell"}},
        {"inside that shape", [](HitScene& s) {
             // No sprite is set, so the mask's shape is the full rect and the same corner point
             // reaches the button.
             auto* round = s.Box("round", {0, 0}, {200, 100});
             round->raycastTarget = false;  // only a shape here
             round->gameObject().AddComponent<engine::Mask>();
             s.play->transform().SetParent(&round->transform(), false);
         }, Vector2{263, 593}, {"Play"}},
        {"an input blocker takes everything", [](HitScene& s) {
             // The blocker has neither a rect nor a collider here, yet it takes a click anywhere;
             // the note on the same object shows who received it.
             auto go = GameObject::Create("blocker");
             go->AddComponent<engine::InputBlocker>();
             go->AddComponent<ClickNote>(&s.journal, "blocker");
         }, centre, {"blocker"}},
        {"an inactive button is not hit", [](HitScene& s) { s.play->gameObject().SetActive(false); }, centre,
         {"cell"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HitScene s;
        if (c.setup) c.setup(s);
        // The setup may have added or moved rects after the constructor's layout, so they are
        // worked out again before the click.
        s.Layout();
        EXPECT_EQ(s.Click(c.at), c.expected);
    }
}

TEST(UiHits, APressAndReleaseMustLandOnTheSameButtonAndAWobbleStillClicks) {
    HitScene s;
    // Covers pixels 260-460 x 790-890, well clear of Play.
    auto* other = s.AddButton("Other", {0, 200}, {200, 100});
    (void)other;
    s.Layout();
    Input::Press({360, 640});
    // 12 right and 10 up is still on Play, so press and release share a button.
    Input::Move({372, 650});  // past the drag threshold, but nothing takes a drag here
    Input::Release({372, 650});
    s.t.Frames(1);
    EXPECT_EQ(s.journal, (Journal{"Play"}));
    s.journal.clear();
    Input::Press({360, 640});
    // This point is on Other. Neither button may record a click: Play lost the release and Other
    // had no press.
    Input::Release({360, 840});
    s.t.Frames(1);
    EXPECT_EQ(s.journal, (Journal{}));
}

TEST(UiHits, PressedTintShowsWhileHeldAndNormalAfter) {
    HitScene s;
    // With no fade the tint reaches its target within one frame; otherwise the checks would read a
    // value on the way.
    s.play->colors.fadeDuration = 0;
    auto* image = s.play->GetComponent<engine::Image>();
    Input::Press({360, 640});
    s.t.Frames(1);
    EXPECT_NEAR(image->canvasTint().r, 0.78f, 1e-5);
    Input::Release({360, 640});
    s.t.Frames(1);
    // Released: the pointer has left, so the button is back to normal.
    EXPECT_NEAR(image->canvasTint().r, 1, 1e-5);
    s.play->interactable = false;
    s.t.Frames(1);
    // The disabled tint is told apart by its alpha; it appears after a frame, with no pointer
    // event.
    EXPECT_NEAR(image->canvasTint().a, 0.5f, 1e-5);
}

}  // namespace
