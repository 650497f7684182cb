/*
 * Checks the map's level buttons, from lock, number, stars and skin to the tap that starts a
 * level. A test prepares level data, saved progress or the wallet, calls Show so that the map is
 * entered afresh, and then looks up live buttons by zero-based level index. A tap leads to the
 * ready popup, or first to the refill popup when no life is left. The ready popup's result goes to
 * OnReadyPopupClosed, which spends the life and changes the page; two tests call it directly.
 */
#include "screens/map/LevelWidget.h"

#include <gtest/gtest.h>

#include "engine/render/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "leveldata/Level.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/time/TimerManager.h"
#include "platform/Profile.h"
#include "screens/map/MapFixture.h"

namespace {

using Wallet = Larkspire::Wallet;
using OrvModule::LSSound::LSSoundHelper;

// Gives "" both for an unset reference and for an image without a sprite.
std::string SpriteOf(const engine::Ref<engine::Image>& image) {
    const engine::Image* i = image.get_if();
    return i && i->sprite() ? i->sprite()->name : "";
}

// Needs the lock shown and the unlocked part hidden; a button showing both or neither does not
// count as locked.
bool Locked(const LevelWidget& w) {
    return w.goLock->activeSelf() && !w.goUnlock->activeSelf();
}

std::string State(const LevelWidget& w) {
    return w.animator ? w.animator->currentState() : "";
}

class LevelWidgetTest : public map_test::MapTest {
  protected:
    // The map shown again after a change of the saved progress.
    void Show(int cleared) {
        // The count is saved first. The map is then left for "PlayScene" and entered again,
        // because the buttons take up new progress when the map is shown.
        map_test::MapData::Cleared(cleared);
        PageManager::Change("PlayScene");
        Frames(2);
        Enter();
    }
};

TEST_F(LevelWidgetTest, OnlyLevelsUpToTheNextOneOpenAndTheNextOnePlaysOn) {
    struct Case {
        int L;
        std::vector<int> levels;  // live buttons to look at
    };
    // L levels cleared makes L the index of the next one. With 35, button 34 is open and "off", 35
    // is open and "on", and 36 and 49 are locked. With 89 of 89 cleared, button 89 lies past the
    // list yet opens.
    for (const Case& c : {Case{0, {0, 1, 9}}, Case{35, {34, 35, 36, 49}}, Case{89, {88, 89, 90, 94}}}) {
        Show(c.L);
        for (int level : c.levels) {
            LevelWidget* w = Button(level);
            ASSERT_NE(w, nullptr) << c.L << " " << level;
            EXPECT_EQ(Locked(*w), level > c.L) << c.L << " " << level;
            if (level <= c.L) {
                EXPECT_EQ(State(*w), level == c.L ? "on" : "off") << c.L << " " << level;
            }
            EXPECT_EQ(w->textLevel->text, std::to_string(level + 1));
            EXPECT_EQ(w->gameObject().name(), "Level" + std::to_string(level + 1));
        }
    }
    // Every level cleared: the first button past the list opens, onto the last level.
    Button(89)->OnClickWidget();
    Frames(2);
    EXPECT_TRUE(Journaled("ReadyPopup:WillEnter(88)"));
}

TEST_F(LevelWidgetTest, OnAThousandLevelsTheLastChunkShowsTheLastRecordPastTheList) {
    // With 1000 levels the last chunk starts at 995 and has 15 buttons, 995 to 1009. Level 999 is
    // the last real one, and the buttons after it show its record.
    data.Write(1000);
    // The grade goes into the data that Write has just loaded, so it has to come after Write.
    // Grade 2 fills stars 0 and 1 and leaves star 2 empty.
    Root::Data()->ThemeAt(0)->LevelAt(999)->record().Grade = 2;
    // With 996 cleared only levels up to 996 are open, so 999 stays locked although it has a
    // grade.
    Show(996);
    EXPECT_EQ(Scroll().totalCount, 68);
    // Only live chunks can be looked up, so the list is refilled from chunk 67, the last of 68,
    // first.
    Scroll().RefillCells(67);
    LevelMap* last = page->LiveChunk(67);
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->widgets.size(), 15u);
    EXPECT_EQ(last->widgets.front()->LevelIndex, 995);
    for (int level : {999, 1000, 1009}) {
        LevelWidget* w = last->FindLevelWidget(level);
        ASSERT_NE(w, nullptr) << level;
        EXPECT_EQ(w->textLevel->text, std::to_string(level + 1));
        EXPECT_EQ(SpriteOf(w->stars[1]), "bg_star_level") << "level 999's grade " << level;
        EXPECT_EQ(SpriteOf(w->stars[2]), "bg_star_empty_level") << level;
        EXPECT_TRUE(Locked(*w)) << level;
    }
}

TEST_F(LevelWidgetTest, CheatsOpenEveryButtonAndLiftTheNextOne) {
    // The cheat flag is added to the default user level before the map is shown. Buttons 36 and 49
    // would otherwise be locked with 35 levels cleared.
    Larkspire::Profile::SetUserLv(Larkspire::Profile::DEFAULT_USER_LV | Larkspire::Profile::ENABLE_CHEAT);
    Show(35);
    for (int level : {35, 36, 49}) {
        LevelWidget* w = Button(level);
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(Locked(*w)) << level;
        // Being open is not enough for the larger scale: only the next level, 35, gets it, and the
        // others stay at 1.
        EXPECT_FLOAT_EQ(w->transform().localScale().x, level == 35 ? LevelWidget::kNextLevelScale : 1.f) << level;
        EXPECT_EQ(State(*w), level == 35 ? "on" : "off");
    }
}

TEST_F(LevelWidgetTest, StarsShowTheSavedGrade) {
    // Level i gets grade i, so the button index doubles as the expected number of filled stars:
    // grade 2 fills stars 0 and 1.
    for (int i = 0; i < 4; ++i) Root::Data()->ThemeAt(0)->LevelAt(i)->record().Grade = i;
    Show(5);
    for (int grade = 0; grade < 4; ++grade) {
        LevelWidget* w = Button(grade);
        ASSERT_EQ(w->stars.size(), 3u);
        for (int s = 0; s < 3; ++s)
            EXPECT_EQ(SpriteOf(w->stars[static_cast<size_t>(s)]), s < grade ? "bg_star_level" : "bg_star_empty_level")
                << grade << " " << s;
    }
}

TEST_F(LevelWidgetTest, TheDifficultyChoosesTheSkinAndAnUnknownOneIsReportedAndShownAsNormal) {
    // Levels 0 to 4 get these difficulties in order; 7 is out of range and must fall back to the
    // normal skin.
    data.Write(89, {0, 1, 2, 3, 7});
    Show(9);
    struct Case {
        int level;
        const char *ball, *locked, *badge;
    };
    // A null badge means that the icon object has to be inactive, so its sprite is not looked at.
    for (const Case& c : {Case{0, "obj_levelball_normal", "obj_levelball_lock", nullptr},
                          Case{1, "obj_levelball_hard", "obj_levelball_lock_h", "icon_h"},
                          Case{2, "obj_levelball_veryhard", "obj_levelball_lock_vh", "icon_vh"},
                          Case{3, "obj_levelball_2veryhard", "obj_levelball_lock_vvh", "icon_vvh"},
                          Case{4, "obj_levelball_normal", "obj_levelball_lock", nullptr}}) {
        LevelWidget* w = Button(c.level);
        EXPECT_EQ(SpriteOf(w->imageLevel), c.ball) << c.level;
        EXPECT_EQ(SpriteOf(w->imageLockedLevel), c.locked) << c.level;
        ASSERT_EQ(w->difficultyIcons.size(), 1u);
        EXPECT_EQ(w->difficultyIcons[0]->gameObject().activeSelf(), c.badge != nullptr) << c.level;
        if (c.badge) {
            EXPECT_EQ(SpriteOf(w->difficultyIcons[0]), c.badge) << c.level;
        }
    }
    EXPECT_TRUE(Log().ContainsSubstring("difficulty 7 is not 0..3"));
}

TEST_F(LevelWidgetTest, AnEmptyLevelListShowsLockedNumbersOnly) {
    data.Write(0);
    Show(0);
    // Level 0 would be the open next level with nothing cleared, but without a level list even it
    // stays locked, and a tap opens nothing.
    for (int level : {0, 5, 10}) {
        LevelWidget* w = Button(level);
        ASSERT_NE(w, nullptr) << level;
        EXPECT_TRUE(Locked(*w)) << level;
        EXPECT_EQ(w->textLevel->text, std::to_string(level + 1));
    }
    Button(0)->OnClickWidget();
    Frames(2);
    EXPECT_EQ(Top(), "");
}

TEST_F(LevelWidgetTest, ATapOpensTheReadyPopupOnlyWithALife) {
    Show(3);
    Button(4)->OnClickWidget();  // locked
    Frames(2);
    EXPECT_EQ(Top(), "");
    Button(2)->OnClickWidget();
    Frames(2);
    EXPECT_TRUE(Journaled("ReadyPopup:WillEnter(2)"));
    CloseTop(engine::Value::Array{"close", engine::Value()});

    // No hearts are left, so only the infinite time can let the next tap through.
    Wallet::Use("heart", Wallet::GetItemCount("heart"));
    HeartSystem::Instance()->AddHeartInfinityTime(60);
    screen_test::journal.clear();
    Button(3)->OnClickWidget();
    Frames(2);
    EXPECT_TRUE(Journaled("ReadyPopup:WillEnter(3)")) << "infinite lives play without a heart";
    CloseTop();

    OrvModule::TimeUtility::TimerManager::Instance().RemoveTimer(TimerTypeImpl::InfiniteHeart);
    // The same "WillEnter(3)" line was journaled a moment ago; without clearing, the last check
    // would pass on the old entry.
    screen_test::journal.clear();
    Button(3)->OnClickWidget();
    Frames(2);
    ASSERT_EQ(Top(), "AddHeartPopup");
    CloseTop();
    EXPECT_EQ(Top(), "") << "no life came: no ready popup";
    Button(3)->OnClickWidget();
    Frames(2);
    // The life arrives while the refill popup is open, and closing that popup checks for it. The
    // four frames leave time for the close and for the ready popup that follows.
    Wallet::Gain("heart", 1);
    CloseTop(engine::Value(), 4);
    EXPECT_TRUE(Journaled("ReadyPopup:WillEnter(3)")) << "a life came: the ready popup follows";
}

TEST_F(LevelWidgetTest, PlaySpendsOneLifeFadesTheMusicAndEntersTheLevelWhileCloseDoesNothing) {
    Show(1);
    LSSoundHelper::PlayBGM("bgm_main", 0, true, false);
    const int hearts = Wallet::GetItemCount("heart");
    // Only an array that begins with "play" starts a level. The "close" array and the bare string
    // "play" both leave page and hearts as they were.
    LevelWidget::OnReadyPopupClosed(1, engine::Value::Array{"close", engine::Value()});
    LevelWidget::OnReadyPopupClosed(1, engine::Value("play"));
    Frames(2);
    EXPECT_EQ(Page(), "LevelScene");
    EXPECT_EQ(Wallet::GetItemCount("heart"), hearts);

    LevelWidget::OnReadyPopupClosed(1, engine::Value::Array{"play", engine::Value::Array{true, false, false}});
    // The life is spent at once, while the page changes later. Forty frames, about 0.67 s, cover
    // the 0.5 s music fade.
    EXPECT_EQ(Wallet::GetItemCount("heart"), hearts - 1);
    Frames(40);
    EXPECT_EQ(Page(), "PlayScene");
    // Level index 1 of theme 0 becomes "Level_0_1", and the popup result's second element is
    // passed on unchanged.
    EXPECT_TRUE(Traced(" page PlayScene [\"Level_0_1\",[true,false,false]]"));
    EXPECT_FALSE(LSSoundHelper::IsPlaying("bgm_main")) << "faded out in 0.5 s";
}

TEST_F(LevelWidgetTest, APlayRequestDuringAPageChangeWaitsForItAndThenSpends) {
    Show(0);
    const int hearts = Wallet::GetItemCount("heart");
    // This transition takes several frames, so the page change is still running when the play
    // request arrives.
    PageManager::Transition(std::make_shared<screen_test::FramesTransition>());
    PageManager::Change("LevelScene", "again");
    ASSERT_TRUE(PageManager::IsChanging());
    LevelWidget::OnReadyPopupClosed(0, engine::Value::Array{"play", engine::Value()});
    EXPECT_EQ(Wallet::GetItemCount("heart"), hearts) << "nothing spent while the change runs";
    // Once the running change ends, the held request goes through: one life is spent and level 0
    // is entered, with null for the empty second element.
    Frames(30);
    EXPECT_EQ(Wallet::GetItemCount("heart"), hearts - 1);
    EXPECT_TRUE(Traced(" page PlayScene [\"Level_0_0\",null]"));
}

}  // namespace
