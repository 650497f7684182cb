/*
 * Clicks toggles through the input system and checks that a toggle's state, its check mark and its
 * change messages agree, alone and in a group. Listeners write entries such as "T0:on" to one
 * journal, and Take empties it, so a test sees only what happened since the last call. The order
 * of entries matters, as it shows who was told first.
 */
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/UiFixture.h"

namespace {

using Journal = std::vector<std::string>;

// Three toggles side by side at canvas x -200, 0, 200, each with a check mark.
struct Tabs : floe_test::UiFixture {
    Journal journal;
    engine::ToggleGroup* group = nullptr;
    std::vector<engine::Toggle*> toggles;

    // With `inGroup` false the group object still exists, but the toggles don't join it and act
    // independently.
    explicit Tabs(bool inGroup = true) {
        auto* holder = Rect("Tabs", {0, 0}, {720, 100});
        group = holder->gameObject().AddComponent<engine::ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            std::string name = "T" + std::to_string(i);
            auto* bg = Box(name, {-200.f + 200.f * static_cast<float>(i), 0}, {100, 100}, &holder->gameObject());
            auto* check = Box(name + "Check", {0, 0}, {60, 60}, &bg->gameObject());
            auto* t = bg->gameObject().AddComponent<engine::Toggle>();
            t->graphic = check;
            // The listener keeps `this`, so the fixture must stay where it was built.
            t->onValueChanged.AddListener([this, name](bool on) { journal.push_back(name + (on ? ":on" : ":off")); });
            if (inGroup) t->SetGroup(group);
            toggles.push_back(t);
        }
        t.Frames(1);
    }
    void ClickOn(int i) {
        engine::Input::PressOn(toggles[static_cast<size_t>(i)]->gameObject());
        engine::Input::ReleaseOn(toggles[static_cast<size_t>(i)]->gameObject());
        t.Frames(1);
    }
    // Swapping with an empty journal hands over the entries and leaves none behind.
    Journal Take() {
        Journal out;
        out.swap(journal);
        return out;
    }
    // The mark is hidden by disabling the graphic, while its object stays.
    bool CheckShown(int i) {
        return toggles[static_cast<size_t>(i)]->graphic->enabled();
    }
};

TEST(Toggle, AClickFlipsItAndItsCheckMarkAndTellsTheListeners) {
    Tabs tabs(false);
    EXPECT_FALSE(tabs.CheckShown(0));
    tabs.ClickOn(0);
    EXPECT_TRUE(tabs.toggles[0]->isOn());
    EXPECT_TRUE(tabs.CheckShown(0));
    tabs.ClickOn(0);
    EXPECT_FALSE(tabs.toggles[0]->isOn());
    EXPECT_EQ(tabs.Take(), (Journal{"T0:on", "T0:off"}));
    tabs.toggles[0]->interactable = false;
    tabs.ClickOn(0);
    EXPECT_FALSE(tabs.toggles[0]->isOn());
    EXPECT_TRUE(tabs.Take().empty());
}

TEST(Toggle, AGroupKeepsOneOnAndTheOneOnCannotBeSwitchedOff) {
    Tabs tabs;
    tabs.ClickOn(0);
    tabs.ClickOn(2);
    // The toggle being replaced reports off before the new one reports on.
    EXPECT_EQ(tabs.Take(), (Journal{"T0:on", "T0:off", "T2:on"}));
    EXPECT_EQ(tabs.group->ActiveToggle(), tabs.toggles[2]);
    EXPECT_FALSE(tabs.CheckShown(0));
    tabs.ClickOn(2);  // refused: one must stay on
    EXPECT_TRUE(tabs.toggles[2]->isOn());
    EXPECT_TRUE(tabs.Take().empty());

    tabs.group->allowSwitchOff = true;
    tabs.ClickOn(2);
    EXPECT_FALSE(tabs.group->AnyTogglesOn());
    EXPECT_EQ(tabs.Take(), (Journal{"T2:off"}));
}

TEST(Toggle, SetIsOnWithoutNotifyIsSilentAlsoForTheGroup) {
    Tabs tabs;
    tabs.toggles[1]->SetIsOn(true);
    // Drops the "T1:on" entry, so the next Take shows only what the silent call does.
    tabs.Take();
    tabs.toggles[0]->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(tabs.Take().empty());
    EXPECT_TRUE(tabs.toggles[0]->isOn());
    EXPECT_TRUE(tabs.CheckShown(0));
    EXPECT_FALSE(tabs.toggles[1]->isOn());
    EXPECT_FALSE(tabs.CheckShown(1));
    tabs.toggles[2]->SetIsOn(true);
    // T0 was set silently, yet the group counts it as the one on: it is switched off here, this
    // time with a message.
    EXPECT_EQ(tabs.Take(), (Journal{"T0:off", "T2:on"}));
}

}  // namespace
