/*
 * Drives the play overlay on a loaded board and checks its goals, shuffle banner, coin and pause
 * buttons and booster masks. The goal tests fill the level's missionDatas, let UpdateMission or
 * the game-ready event turn them into goals, then count these down through gains or score events.
 * The control tests build the scene objects the overlay moves by hand, and the shop tests add a
 * popup to see how the pause begins and ends. PopupManager is shared static state, so tests that
 * put popups into it clear it before and after.
 */
#include "screens/PlayOverlayHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/SLFRelay.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "modules/pool/LSPool.h"
#include "screenfw/PopupManager.h"
#include "screenfw/PopupParent.h"
#include "screens/ClearAnimationHandler.h"
#include "support/BoardFixture.h"

namespace {

using support::BoardTest;
using MISSION = PlayOverlayHandler::MISSION;

Data::MissionData Goal(MISSION kind, int type, int count) {
    return {static_cast<int>(kind), type, count};
}

class PlayOverlayHandlerTest : public BoardTest {
  protected:
    // Loads a board first, because the overlay is reached through its game manager. The goal tests
    // call this before they touch level.
    PlayOverlayHandler& Overlay() {
        Load("r . . . . . . . .");
        return *GM().playOverlayHandler.get_if();
    }
    // Keeps the order of the goals, so a comparison with an expected list checks their order as
    // well as their presence.
    std::vector<std::string> Keys(PlayOverlayHandler& overlay) {
        std::vector<std::string> keys;
        for (const auto& goal : overlay.Goals()) keys.push_back(goal.key);
        return keys;
    }
};

// Pins how a key is put together: some kinds append the type number (jewel 3 gives
// COLLECT_JEWEL_3), some a name looked up from the type (blocker 1 gives ICE_BRICK), and others
// ignore the type and use the bare kind.
TEST_F(PlayOverlayHandlerTest, KeysAndIconsByKind) {
    struct Case {
        Data::MissionData mission;
        std::string key;
        std::string icon;
    };
    const Case cases[] = {
        {Goal(MISSION::COLLECT_JEWEL, 3, 1), "COLLECT_JEWEL_3", "block_b"},
        {Goal(MISSION::COLLECT_SPECIALJEWEL, 4, 1), "COLLECT_SPECIALJEWEL_4", "obj_mission_bomb"},
        {Goal(MISSION::ELIMINATE_BLOCKER, 1, 1), "ELIMINATE_BLOCKER_ICE_BRICK", "ice02"},
        {Goal(MISSION::COLLECT_KEY, 2, 1), "COLLECT_KEY_ICE_POP3", "sinker_key2"},
        {Goal(MISSION::ELIMINATE_BURSTCAKE, 5, 1), "ELIMINATE_BURSTCAKE_5", "block_o"},
        {Goal(MISSION::ELIMINATE_TIMEBOMB, 0, 1), "ELIMINATE_TIMEBOMB", "timebomb_m"},
        {Goal(MISSION::REACH_SCORE, 0, 1), "REACH_SCORE", "bg_star_level"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlayOverlayHandler::MissionKey(c.mission), c.key);
        EXPECT_EQ(PlayOverlayHandler::GetMissionIcon(c.mission.missionIndex, c.mission.missionType), c.icon);
    }
    // MISSION_COUNT is not a kind of goal, so it has no key and the result is empty.
    EXPECT_EQ(PlayOverlayHandler::MissionKey(Goal(MISSION::MISSION_COUNT, 0, 1)), "");
}

TEST_F(PlayOverlayHandlerTest, AtMostFourGoalsAndUnknownKindsLeftOut) {
    PlayOverlayHandler& overlay = Overlay();
    // Six missions go in. The unknown second one is dropped without using up a place, the next
    // four valid ones fill the list, and REACH_SCORE comes fifth and falls off the end.
    level->missionDatas = std::vector<Data::MissionData>{
        Goal(MISSION::COLLECT_JEWEL, 0, 2),   Goal(MISSION::MISSION_COUNT, 0, 1),
        Goal(MISSION::COLLECT_JEWEL, 3, 2),   Goal(MISSION::ELIMINATE_GLASS, 0, 1),
        Goal(MISSION::ELIMINATE_CHAIN, 0, 1), Goal(MISSION::REACH_SCORE, 0, 9)};
    overlay.UpdateMission(*level);
    EXPECT_EQ(Keys(overlay), (std::vector<std::string>{"COLLECT_JEWEL_0", "COLLECT_JEWEL_3",
                                                       "ELIMINATE_GLASS", "ELIMINATE_CHAIN"}));
    // Follows from the cut: a score mission that did not make it into the four goals does not
    // count as contained.
    EXPECT_FALSE(overlay.IsContainScoreMission());
    EXPECT_TRUE(Log().ContainsSubstring("unknown mission 18"));
}

TEST_F(PlayOverlayHandlerTest, GainsCountOnlyUnmetGoals) {
    PlayOverlayHandler& overlay = Overlay();
    level->missionDatas = std::vector<Data::MissionData>{Goal(MISSION::ELIMINATE_GLASS, 0, 2)};
    overlay.UpdateMission(*level);
    int done = 0;
    EXPECT_FALSE(overlay.HasMissionItem(""));
    // There is no such goal on this level, so the gain is ignored and its callback does not run.
    overlay.GainMissionItem("ELIMINATE_CHAIN", [&done] { ++done; });
    overlay.GainMissionItem("ELIMINATE_GLASS", [&done] { ++done; });
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(overlay.IsClearedAllMission());
    // The goal needs two: this gain meets it and brings done to 2. The next one finds it already
    // met, so its callback is dropped and done stays at 2.
    overlay.GainMissionItem("ELIMINATE_GLASS", [&done] { ++done; });
    overlay.GainMissionItem("ELIMINATE_GLASS", [&done] { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(overlay.IsClearedAllMission());
    EXPECT_FALSE(overlay.HasMissionItem("ELIMINATE_GLASS"));
}

TEST_F(PlayOverlayHandlerTest, TheGainFlightCountsAtOnceAndLandsAfterItsTime) {
    PlayOverlayHandler& overlay = Overlay();
    level->missionDatas = std::vector<Data::MissionData>{Goal(MISSION::COLLECT_JEWEL, 0, 1)};
    overlay.UpdateMission(*level);
    // Moves the goal's item to a spot that can be told from the default, since an unknown key
    // yields x 0 below.
    overlay.MissionList().GetMissionItem("COLLECT_JEWEL_0")->transform().SetPosition({3, 4, 0});
    EXPECT_EQ(overlay.GetMissionPosition("COLLECT_JEWEL_0").x, 3);
    EXPECT_EQ(overlay.GetMissionPosition("COLLECT_JEWEL_5").x, 0);
    int done = 0;
    // The count drops when the flight starts, not when it lands. That is why the second call
    // already finds the goal met and launches nothing: one pooled item is in the air, and done
    // ends at 1 rather than 101.
    overlay.AnimateGainMissionItem("COLLECT_JEWEL_0", {0, 0, 0}, [&done] { ++done; });
    overlay.AnimateGainMissionItem("COLLECT_JEWEL_0", {0, 0, 0}, [&done] { done += 100; });  // already met
    EXPECT_TRUE(overlay.IsClearedAllMission());
    EXPECT_EQ(LSPool::Count(PlayOverlayHandler::GAINED_ITEM_TEMPLATE), 1u);
    Frames(30);  // half a second: still on the way
    EXPECT_EQ(done, 0);
    // Sixty frames in all make one second, by which time the item has landed and run its callback.
    Frames(30);
    EXPECT_EQ(done, 1);
}

TEST_F(PlayOverlayHandlerTest, TheScoreGoalIsMetByTheFirstScoreThatReachesIt) {
    PlayOverlayHandler& overlay = Overlay();
    level->missionDatas = std::vector<Data::MissionData>{Goal(MISSION::REACH_SCORE, 0, 500)};
    overlay.UpdateMission(*level);
    // The score reaches the overlay through the relay event, not a direct call. One point short
    // leaves the goal open; exactly 500 meets it.
    SLFRelay::FireOnChangeScore(499);
    EXPECT_TRUE(overlay.HasMissionItem("REACH_SCORE"));
    SLFRelay::FireOnChangeScore(500);
    EXPECT_FALSE(overlay.HasMissionItem("REACH_SCORE"));
    EXPECT_TRUE(overlay.IsClearedAllMission());
    // Tells whether the level has a score goal at all, so it stays true after that goal is met.
    EXPECT_TRUE(overlay.IsContainScoreMission());
}

TEST_F(PlayOverlayHandlerTest, EveryLevelStartRebuildsTheGoals) {
    PlayOverlayHandler& overlay = Overlay();
    level->missionDatas = std::vector<Data::MissionData>{Goal(MISSION::ELIMINATE_GLASS, 0, 1)};
    // UpdateMission is not called here: the event alone has to make the overlay read the level's
    // missions again.
    SLFRelay::FireOnGameReady();
    EXPECT_EQ(Keys(overlay), (std::vector<std::string>{"ELIMINATE_GLASS"}));
}

}  // namespace

namespace {

class PlayOverlayControlsTest : public support::BoardTest {
  protected:
    // Wires in just the objects the banner needs. The area's height of 1000 decides where the
    // banner parks: half of it plus 65, so y 565.
    PlayOverlayControlsTest() {
        Load("r . . . . . . . .");
        overlay = GM().playOverlayHandler.get_if();
        auto area = engine::GameObject::Create("AboveBoard");
        area->AddComponent<engine::RectTransform>()->sizeDelta = {768, 1000};
        auto banner = engine::GameObject::Create("Shuffle", area.get());
        banner->AddComponent<engine::RectTransform>();
        auto image = engine::GameObject::Create("Image", banner.get());
        image->AddComponent<engine::Image>();
        overlay->rtCanvasAboveGameBoard = area;
        overlay->shuffle = banner;
        overlay->imageShuffle = image;
        this->area = area;
    }
    float BannerY() { return overlay->shuffle->GetComponent<engine::RectTransform>()->anchoredPosition.y; }
    float BannerAlpha() { return overlay->imageShuffle->GetComponent<engine::Image>()->color().a; }
    // Counts over the whole audio record, so the numbers add up within a test: a second click is
    // expected as 2, not 1.
    int Played(const std::string& clip) {
        int n = 0;
        for (auto& e : Engine().System<engine::AudioSystem>().record())
            if (e.kind == engine::AudioEvent::Kind::Play && e.clip == clip) ++n;
        return n;
    }

    PlayOverlayHandler* overlay;
    engine::Ref<engine::GameObject> area;
};

TEST_F(PlayOverlayControlsTest, TheShuffleBannerDropsInFromAboveAndLeavesDownwards) {
    // The ready event has to come first, as it puts the banner at its parking place, fully
    // transparent.
    SLFRelay::FireOnGameReady();
    EXPECT_FLOAT_EQ(BannerY(), 1000 * 0.5f + 65);  // parked above
    EXPECT_EQ(BannerAlpha(), 0.f);
    SLFRelay::FireOnShuffle();
    // Thirteen frames are enough for the whole drop. On the way out the same span is split into 6
    // and 7 frames, to catch the banner below the centre before it jumps back up to 565.
    Frames(13);
    EXPECT_FLOAT_EQ(BannerY(), 0.f);
    EXPECT_FLOAT_EQ(BannerAlpha(), 1.f);
    overlay->ShowShuffle(false);
    Frames(6);
    EXPECT_LT(BannerY(), 0.f);  // on its way down
    Frames(7);
    EXPECT_FLOAT_EQ(BannerY(), 1000 * 0.5f + 65);  // out below, then parked above again
    EXPECT_FLOAT_EQ(BannerAlpha(), 0.f);
}

TEST_F(PlayOverlayControlsTest, TheCoinButtonNeverLeavesTheLevelFrozen) {
    const SLF_GAMESTATE outside[] = {SLF_GAMESTATE::PENDING, SLF_GAMESTATE::PAUSE, SLF_GAMESTATE::BONUS,
                                     SLF_GAMESTATE::OVER};
    for (SLF_GAMESTATE state : outside) {
        // Outside PLAY a click must do nothing: no state change and no sound, which is why the
        // count after the loop is still 0.
        GM().State(state);
        overlay->OnClickCoin();
        EXPECT_EQ(GM().State(), state);
    }
    EXPECT_EQ(Played("button_click"), 0);
    // No shop to open: paused and resumed at once, input back on.
    Play();
    overlay->OnClickCoin();
    EXPECT_EQ(Played("button_click"), 1);
    EXPECT_EQ(GM().State(), SLF_GAMESTATE::PLAY);
    EXPECT_TRUE(GM().CanMove());
}

// A shop that stays open until closed, and counts what it hears.
class TestShopPopup : public PopupHandler {
  public:
    // The counters tell a popup opened once from one opened twice, which the popup stack alone
    // would not show.
    void OnDidEnter(const engine::Value&) override { ++entered; }
    void OnDidLeave() override { ++left; }
    int entered = 0, left = 0;
};

class PlayOverlayShopTest : public PlayOverlayControlsTest {
  protected:
    // The root stays inactive until the shop and the PopupParent are both in place, so the parent
    // wakes with its popup already beneath it. The tests rely on PopupManager knowing ShopPopup
    // from then on.
    PlayOverlayShopTest() {
        PopupManager::Clear();
        PopupManager::ClearPopups();
        auto root = engine::GameObject::Create("Popups");
        root->SetActive(false);
        shop = engine::GameObject::Create("ShopPopup", root.get())->AddComponent<TestShopPopup>();
        root->AddComponent<PopupParent>();
        root->SetActive(true);
    }
    ~PlayOverlayShopTest() override {
        PopupManager::Clear();
        PopupManager::ClearPopups();
    }

    TestShopPopup* shop;
};

TEST_F(PlayOverlayShopTest, TheCoinButtonPausesWhileTheShopIsOpenAndResumesWhenItCloses) {
    ASSERT_TRUE(PopupManager::Has("ShopPopup"));
    Play();
    overlay->OnClickCoin();
    // Gives the opening time to finish, so that the enter call has been counted; the wait after
    // Close does the same for leaving.
    Frames(60);
    EXPECT_EQ(PopupManager::StackNames(), (std::vector<std::string>{"ShopPopup"}));
    EXPECT_EQ(shop->entered, 1);
    EXPECT_EQ(GM().State(), SLF_GAMESTATE::PAUSE);
    EXPECT_FALSE(GM().canMove);
    PopupManager::Close();
    Frames(60);
    EXPECT_EQ(shop->left, 1);
    // Resumed: playing and taking moves again (the board itself may still be settling).
    EXPECT_EQ(GM().State(), SLF_GAMESTATE::PLAY);
    EXPECT_TRUE(GM().canMove);
}

TEST_F(PlayOverlayShopTest, AShopThatCannotOpenResumesAtOnce) {
    // Already open (shown from elsewhere): the request is dropped and its close never comes.
    ASSERT_TRUE(PopupManager::Show("ShopPopup"));
    // Lets the first opening finish, so entered is already 1 before the click and must still be 1
    // after it.
    Frames(60);
    Play();
    overlay->OnClickCoin();
    EXPECT_EQ(GM().State(), SLF_GAMESTATE::PLAY);
    EXPECT_TRUE(GM().CanMove());
    EXPECT_EQ(shop->entered, 1);
}

// Uses the plain controls fixture, so it sets up its own popups and does its own clearing at both
// ends.
TEST_F(PlayOverlayControlsTest, AClearBannerHeldBackByTheShopShowsWhenTheShopCloses) {
    PopupManager::Clear();
    PopupManager::ClearPopups();
    ClearAnimationHandler::CreateParent();
    auto popups = engine::GameObject::Create("Popups");
    popups->SetActive(false);
    engine::GameObject::Create("ShopPopup", popups.get())->AddComponent<PopupHandler>();
    popups->AddComponent<PopupParent>();
    popups->SetActive(true);
    Play();
    overlay->OnClickCoin();
    ASSERT_EQ(GM().State(), SLF_GAMESTATE::PAUSE);
    // With the game paused under the shop, the banner is only noted in need2ShowClearAnimation.
    // Closing the shop resumes the game, and one frame later the banner is the current popup.
    GM().ExecuteBonusTime();  // the level is won while the shop is open
    EXPECT_TRUE(GM().need2ShowClearAnimation);
    PopupManager::Close();
    Frames(1);
    ASSERT_NE(PopupManager::CurrentPopup(), nullptr);
    EXPECT_EQ(PopupManager::CurrentPopup()->GetName(), ClearAnimationHandler::NAME);
    PopupManager::Clear();
    PopupManager::ClearPopups();
}

TEST_F(PlayOverlayControlsTest, MaskFormsFollowTheAimedBoosterAndPauseOnlySounds) {
    auto top = engine::GameObject::Create("MaskTop");
    auto bottom = engine::GameObject::Create("MaskBottom");
    top->SetActive(false);
    bottom->SetActive(false);
    // Both forms start inactive, so the first check can pass only if raising the event switched
    // them on.
    overlay->maskForms = {top, bottom};
    ASSERT_TRUE(overlay->itemHandler->OnActiveItem.HasListeners());
    overlay->itemHandler->OnActiveItem.Raise(true);
    EXPECT_TRUE(top->activeSelf() && bottom->activeSelf());
    overlay->itemHandler->OnActiveItem.Raise(false);
    EXPECT_FALSE(top->activeSelf() || bottom->activeSelf());
    Play();
    // The pause button by itself plays the click and leaves the state at PLAY.
    overlay->OnClickPause();
    EXPECT_EQ(Played("button_click"), 1);
    EXPECT_EQ(GM().State(), SLF_GAMESTATE::PLAY);
    overlay->OnClickTapToSkip();  // no bonus time to skip: the level plays on
    EXPECT_EQ(Played("button_click"), 2);
    EXPECT_EQ(GM().State(), SLF_GAMESTATE::PLAY);
}

}  // namespace
