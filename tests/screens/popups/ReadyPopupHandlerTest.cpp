// The ready popup: the level's stars and difficulty from the first theme's list, the booster
// toggles' answer, and the booster lesson shown once with the buttons dead meanwhile.
#include "screens/popups/ReadyPopupHandler.h"

#include <gtest/gtest.h>

#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/Level.h"
#include "metagame/AddBoosterPopupHandler.h"
#include "metagame/BoosterWidget.h"
#include "metagame/ItemManager.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using engine::Value;
using popups_test::PopupsTest;

// Gives the tests the popup by name and two shortcuts, the sprite name of one star and the booster
// unlock. Opening, clicking and the captured result come from the shared fixture.
class ReadyPopupTest : public PopupsTest {
  protected:
    // The first theme has eight levels, so index 7 is its last. The second list goes by level
    // index: 0 is the plain level, 1 to 3 are the hard grades, and 7 and -1 fit neither.
    ReadyPopupTest() : PopupsTest({8, 3}, {0, 1, 2, 3, 7, -1}) {}
    ReadyPopupHandler* Ready() { return Get<ReadyPopupHandler>("ReadyPopup"); }
    // Gives "" for a star without an image or sprite, so such a star fails the name comparison in
    // the test instead of crashing it.
    std::string StarSprite(int i) {
        engine::Image* star = Ready()->stars[static_cast<size_t>(i)].get_if();
        return star && star->sprite() ? star->sprite()->name : "";
    }
    // Writes the shared game record and stays in force for later openings, so a test that goes on
    // to need locked boosters must set the flag back itself.
    void UnlockBoosters() { Root::Data()->gameData->record().boosterUnlocked = true; }
};

TEST_F(ReadyPopupTest, StarsShowTheSavedGradeAndTheTitleNumbersFromOne) {
    // Only index 2 gets a grade. Index 0 keeps what it had, so the same loop sees three lit stars
    // and three unlit ones.
    FirstThemeLevel(2)->record().Grade = 3;
    for (int index : {0, 2}) {
        Open("ReadyPopup", index);
        SCOPED_TRACE(index);
        EXPECT_EQ(Ready()->textTitle->text, "LEVEL " + std::to_string(index + 1));
        for (int i = 0; i < 3; ++i) EXPECT_EQ(StarSprite(i), index == 2 ? "obj_star_clear" : "bg_star_clear");
        EXPECT_FLOAT_EQ(Ready()->stars[0]->gameObject().transform().localScale().x, 0.9f);
        Click("ReadyPopup/Close");
        EXPECT_EQ(*result, (Value(Value::Array{"close", Value()})));
    }
}

TEST_F(ReadyPopupTest, AnIndexPastTheListReadsItsLastLevel) {
    // Only the level lookup is clamped. The title still counts from the index asked for, so 40
    // shows level 7 of the list under "LEVEL 41".
    Open("ReadyPopup", 40);
    EXPECT_EQ(Ready()->level, FirstThemeLevel(7)) << "the first theme's whole list, clamped";
    EXPECT_EQ(Ready()->textTitle->text, "LEVEL 41");
}

TEST_F(ReadyPopupTest, DifficultyPicksTheGroupSpritesAndLabel) {
    struct Case {
        int index;
        bool hard;
        const char* bg;
        const char* badge;
        const char* label;
    };
    // Levels 4 and 5 carry 7 and -1: read as normal, with an assertion.
    const Case cases[] = {{0, false, "bg_popup", "", ""},
                          {1, true, "bg_popup_h", "img_badge_h", "Hard Level"},
                          {2, true, "bg_popup_vh", "img_badge_vh", "Very Hard Level"},
                          {3, true, "bg_popup_vvh", "img_badge_vvh", "Very Very Hard Level"},
                          {4, false, "bg_popup", "", ""},
                          {5, false, "bg_popup", "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        // A marker text set before opening: it must survive on a normal level, which shows that
        // the label is written for hard levels alone.
        Ready()->difficultyText->text = "unchanged";
        Open("ReadyPopup", c.index);
        EXPECT_EQ(Ready()->difficultyHard->activeSelf(), c.hard);
        EXPECT_EQ(Ready()->difficultyNormal->activeSelf(), !c.hard);
        EXPECT_EQ(Ready()->bgs[0]->sprite()->name, c.bg);
        if (c.hard) {
            EXPECT_EQ(Ready()->difficultyIcon->sprite()->name, c.badge);
            EXPECT_EQ(Ready()->difficultyText->text, c.label);
        } else {
            EXPECT_EQ(Ready()->difficultyText->text, "unchanged");
        }
        Click("ReadyPopup/Close");
    }
    // The log is read once after the loop, so both odd values must have been reported somewhere
    // along the six openings.
    EXPECT_TRUE(Log().ContainsSubstring("difficulty_7_read_as_normal"));
    EXPECT_TRUE(Log().ContainsSubstring("difficulty_-1_read_as_normal"));
}

TEST_F(ReadyPopupTest, PlayAnswersTheChosenBoostersInOrder) {
    UnlockBoosters();
    Open("ReadyPopup", 0);
    Click("ReadyPopup/BoosterRainbow");
    Click("ReadyPopup/BoosterBomb");
    Click("ReadyPopup/Play");
    ASSERT_TRUE(result);
    // The flags keep the popup's own booster order: the middle one belongs to the line booster,
    // which was not clicked.
    EXPECT_EQ(*result, (Value(Value::Array{"play", Value::Array{true, false, true}})));
    // None left: the refill opens instead, with the pre-level face and the kind.
    ItemManager::Use(ItemManager::ITEM_TYPE::BOOSTER_LINE,
                     ItemManager::ItemCount(ItemManager::ITEM_TYPE::BOOSTER_LINE),
                     ItemManager::LogType::NONE);
    Open("ReadyPopup", 0);
    Click("ReadyPopup/BoosterLine");
    // The refill lies on top of the ready popup, which stays open below. That is why the two are
    // closed in this order, refill first.
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"ReadyPopup", "AddBoosterPopup"}));
    EXPECT_EQ(Get<AddBoosterPopupHandler>("AddBoosterPopup")->enterType, AddBoosterPopupHandler::POPUP_ENTER::BOOSTER_ITEM);
    EXPECT_EQ(Get<AddBoosterPopupHandler>("AddBoosterPopup")->itemType, ItemManager::ITEM_TYPE::BOOSTER_LINE);
    Click("AddBoosterPopup/Close");
    Click("ReadyPopup/Close");
    // Locked boosters cannot be chosen.
    Root::Data()->gameData->record().boosterUnlocked = false;
    Open("ReadyPopup", 0);
    Click("ReadyPopup/BoosterLine");
    Click("ReadyPopup/Play");
    // The click on a locked booster leaves its flag false, and Play still answers with all three
    // flags.
    EXPECT_EQ(*result, (Value(Value::Array{"play", Value::Array{false, false, false}})));
}

TEST_F(ReadyPopupTest, TheBoosterLessonShowsOnceForIndexSixWithTheButtonsDeadMeanwhile) {
    Open("ReadyPopup", 6);
    ReadyPopupHandler* ready = Ready();
    EXPECT_TRUE(ready->buttonLock);
    EXPECT_EQ(engine::Preferences::GetInt(ReadyPopupHandler::kTutorialKey, 0), 1) << "saved at once";
    // Called on the handler while the lock is on. If OK got through here, the lesson would be gone
    // when it is looked for at 0.35 seconds.
    ready->OnClickOK();
    ready->OnEscape();
    Seconds(0.35);
    EXPECT_TRUE(ready->tutorial->activeSelf());
    EXPECT_TRUE(ready->buttonLock) << "until the text box has grown";
    // About 0.65 seconds after opening the text box is at full scale and the lock is off, though
    // the lesson itself is still up.
    Seconds(0.3);
    EXPECT_FALSE(ready->buttonLock);
    EXPECT_FLOAT_EQ(ready->tutorialDesc->transform().localScale().x, 1.f);
    // Close, Play and the back key do nothing while the lesson shows; its OK hides it.
    ready->OnClickClose();
    ready->OnClickPlay();
    ready->OnEscape();
    // Lets a close that had wrongly begun run to its end, so that finding the popup open
    // afterwards means something.
    Settle();
    EXPECT_TRUE(IsOpen("ReadyPopup"));
    EXPECT_FALSE(result);
    Click("ReadyPopup/OK");
    EXPECT_FALSE(ready->tutorial->activeSelf());
    Click("ReadyPopup/Close");
    EXPECT_TRUE(result);
    // A second opening for index 6 shows no lesson.
    Open("ReadyPopup", 6);
    // Longer than the 0.65 seconds the first lesson took to appear and unlock, so a late one would
    // be caught.
    Seconds(1);
    EXPECT_FALSE(ready->tutorial->activeSelf());
    EXPECT_FALSE(ready->buttonLock);
}

}  // namespace
