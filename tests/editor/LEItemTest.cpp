/*
 * Drives palette tools and EditItem objects by calling their handlers directly, with no editor
 * page around them. Each fixture builds a small object tree, hands the child objects to the
 * component through Refs and runs one frame before the test body. Presses go through engine::Input
 * and time passes by stepping frames, so the length of a press is its frame count over 60. Results
 * are read back from the component's fields, the active flags of the child objects and the toggle.
 */
#include "editor/LEItem.h"

#include <gtest/gtest.h>

#include "editor/EditItem.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "support/TestEngine.h"

namespace {

using engine::GameObject;

// A tool with a chooser and an overlay view, on a fixed 1/60 s clock.
class Palette : public ::testing::Test {
  protected:
    floe_test::TestEngine te;
    LEItem* tool = nullptr;
    GameObject* chooser = nullptr;
    GameObject* overlay = nullptr;

    void SetUp() override {
        auto o = GameObject::Create("Tool_PANEL_67");
        o->AddComponent<engine::RectTransform>();
        o->AddComponent<engine::Toggle>();
        tool = o->AddComponent<LEItem>();
        tool->type = LEItem::TYPE::PANEL;
        tool->index = 67;
        auto c = GameObject::Create("Chooser", o.get());
        chooser = c.get();
        // Starts hidden, so a chooser found active later was opened by the tool.
        chooser->SetActive(false);
        tool->variants = engine::Ref<GameObject>(chooser);
        auto sub = GameObject::Create("Sub", o.get());
        overlay = sub.get();
        tool->subImageView = engine::Ref<engine::Image>(sub->AddComponent<engine::Image>());
        overlay->SetActive(false);
        te.Frames(1);
    }
    // The primary button held over the tool for this many frames.
    void Hold(int frames) {
        // Time counts while the button is down and the pointer is over the tool. Losing either one
        // sets pressedSec back to 0, as the exit and the release in the second test show.
        engine::Input::Press({5, 5});
        tool->OnPointerEnter({});
        te.Frames(frames);
    }
};

TEST_F(Palette, LongPressOpensTheChooserAfterHalfASecondAndRestarts) {
    Hold(24);  // 0.4 s
    EXPECT_FALSE(chooser->activeSelf());
    te.Frames(12);  // 0.6 s in all
    EXPECT_TRUE(chooser->activeSelf());
    chooser->SetActive(false);  // timing has started again
    // At most 6 frames can have passed since the chooser opened at about frame 30, so the new
    // press is at 18 frames or 0.3 s here, still under the limit.
    te.Frames(12);              // 0.2 s of the next press: once only
    EXPECT_FALSE(chooser->activeSelf());
    // Counted from the hiding, 12 + 30 = 42 frames make 0.7 s, so one unbroken hold opens the
    // chooser a second time.
    te.Frames(30);
    EXPECT_TRUE(chooser->activeSelf());
}

TEST_F(Palette, LeavingTheToolResetsTheLongPress) {
    Hold(24);
    // A count above 0 here proves that the 0 after the exit is a reset and not a timer that never
    // ran.
    EXPECT_GT(tool->pressedSec, 0);
    tool->OnPointerExit({});
    te.Frames(1);
    EXPECT_EQ(tool->pressedSec, 0);
    tool->OnPointerEnter({});
    // Without the reset the two holds would add up to 48 frames, 0.8 s, and the chooser would be
    // open.
    te.Frames(24);  // a fresh 0.4 s
    EXPECT_FALSE(chooser->activeSelf());
    engine::Input::Release({5, 5});
    te.Frames(1);
    EXPECT_EQ(tool->pressedSec, 0);
}

TEST_F(Palette, SelectionsSetTheirFieldHideTheChooserAndMakeTheToolCurrent) {
    chooser->SetActive(true);
    tool->OnSelectedStrength(2);
    EXPECT_EQ(tool->strength, LEItem::STRENGTH::s2);
    // The overlay follows the strength: 2 shows it, and 1 hides it again below.
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_FALSE(chooser->activeSelf());
    EXPECT_TRUE(tool->Switch()->isOn());
    tool->OnSelectedStrength(1);
    EXPECT_FALSE(overlay->activeSelf());

    // Pairs a selection with a reader for the field it writes, so one loop can compare different
    // fields as plain ints.
    struct Case {
        std::function<void(LEItem&, int)> select;
        int value;
        std::function<int(const LEItem&)> read;
    };
    // Three of these rows write the same index field. Their values 1, 2 and 12 differ, so a value
    // left by an earlier row cannot pass for a later one.
    const Case cases[] = {
        {[](LEItem& t, int v) { t.OnSelectedColor(v); }, 4,
         [](const LEItem& t) { return static_cast<int>(t.color); }},
        {[](LEItem& t, int v) { t.OnSelectedShade(v); }, 1,
         [](const LEItem& t) { return static_cast<int>(t.backlayers); }},
        {[](LEItem& t, int v) { t.OnSelectedETC(v); }, 1, [](const LEItem& t) { return t.index; }},
        {[](LEItem& t, int v) { t.OnSelectedSwitchPanelGroupIndex(v); }, 3,
         [](const LEItem& t) { return t.switchPanelGroupIndex; }},
        {[](LEItem& t, int v) { t.OnSelectedEmpty(v); }, 2, [](const LEItem& t) { return t.index; }},
        {[](LEItem& t, int v) { t.OnSelectedCreator(v); }, 12, [](const LEItem& t) { return t.index; }},
    };
    for (const Case& k : cases) {
        // Opened again in each round, because the selection before it has hidden it.
        chooser->SetActive(true);
        k.select(*tool, k.value);
        EXPECT_EQ(k.read(*tool), k.value);
        EXPECT_FALSE(chooser->activeSelf());
    }
    // Choosing a kind resets the strength.
    EXPECT_EQ(static_cast<int>(tool->strength), 0);
    // The conveyor's selection leaves the chooser alone.
    chooser->SetActive(true);
    tool->OnSelectedConveyor();
    EXPECT_TRUE(chooser->activeSelf());
}

// The number that ends a name is not always the index: the plate has index 57 but ends in 2, from
// its image type, and the portal takes its 2 from its direction.
TEST(LEItem, ToolNamesForScripts) {
    EXPECT_EQ(LEItem::ToolName(LEItem::TYPE::PANEL, 1), "Tool_PANEL_1");
    LEItem portal;
    portal.type = LEItem::TYPE::PORTAL;
    portal.portal = LEItem::PORTAL::OUT;
    EXPECT_EQ(portal.ToolName(), "Tool_PORTAL_2");
    LEItem plate;
    plate.type = LEItem::TYPE::CONVEYOR;
    plate.index = 57;
    plate.imageType = LEItem::IMAGE_TYPE::PLATE_COUNTERCLOCKWISE;
    EXPECT_EQ(plate.ToolName(), "Tool_CONVEYOR_2");
}

// An EditItem whose sub-panel is shown.
class EditItems : public ::testing::Test {
  protected:
    floe_test::TestEngine te;
    EditItem* item = nullptr;
    engine::Toggle* toggle = nullptr;
    GameObject* sub = nullptr;

    void SetUp() override {
        auto o = GameObject::Create("EditItem_Colors");
        o->AddComponent<engine::RectTransform>();
        toggle = o->AddComponent<engine::Toggle>();
        auto* face = o->AddComponent<engine::Image>();
        toggle->targetGraphic = engine::Ref<engine::Graphic>(face);
        item = o->AddComponent<EditItem>();
        auto s = GameObject::Create("Sub", o.get());
        sub = s.get();
        // Unlike the chooser above, this panel starts shown, so the first flip hides it.
        item->subPanel = engine::Ref<GameObject>(sub);
        // Two choices, so the valid sub-indexes are 0 and 1. The last value is the angle that the
        // face is turned to.
        item->subImages = {{"block_r", engine::Color::red, 0}, {"block_b", engine::Color::blue, 90}};
        te.Frames(1);
    }
};

TEST_F(EditItems, SecondaryClickSwitchesOnAndFlipsTheSubPanel) {
    ASSERT_FALSE(toggle->isOn());
    item->OnPointerClick(1);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_FALSE(sub->activeSelf());
    item->OnPointerClick(1);
    EXPECT_TRUE(sub->activeSelf());
}

TEST_F(EditItems, PrimaryClickHidesTheSubPanelAndLeavesTheToggle) {
    item->OnPointerClick(0);
    EXPECT_FALSE(sub->activeSelf());
    EXPECT_FALSE(toggle->isOn());
    // The panel is already hidden, so a flip like the secondary button's would show it and fail
    // the next check.
    item->OnPointerClick(2);  // another button: nothing
    EXPECT_FALSE(sub->activeSelf());
}

TEST_F(EditItems, SwitchedOffOrSubChosenClosesThePanel) {
    toggle->SetIsOn(true);
    // OnSelected takes no argument and goes by the toggle's state, so the state must be set before
    // the call.
    item->OnSelected();
    EXPECT_TRUE(sub->activeSelf());  // on: stays
    toggle->SetIsOn(false);
    item->OnSelected();
    EXPECT_FALSE(sub->activeSelf());

    sub->SetActive(true);
    item->OnSubSelected(1);
    EXPECT_FALSE(sub->activeSelf());
    EXPECT_EQ(item->Image().sprite, "block_b");
    // The choice is drawn on the toggle's own graphic, so colour and rotation are read from there.
    // The Ref holds a Graphic, hence the cast.
    auto* face = dynamic_cast<engine::Image*>(toggle->targetGraphic.get());
    EXPECT_EQ(face->color(), engine::Color::blue);
    EXPECT_EQ(face->transform().localEulerAngles().z, 90);
    item->OnSubSelected(7);  // no such choice: nothing
    EXPECT_EQ(item->Image().sprite, "block_b");
}

}  // namespace
