// The anniversary track: counting clears toward the ten milestones, holding at a reached one,
// the claim record, the once-per-milestone offer, the event window, and the bar's views. The
// reward popups are registered nowhere in the game, so a claim opens nothing; one test registers
// a stand-in popup with the older director to see what a closed claim does.
#include "metagame/AnniversaryQuestUIHandler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/Coin.h"
#include "metagame/QuestProgressBarHandler.h"
#include "screenfw/director/DirectorFixture.h"
#include "screenfw/director/Scene.h"
#include "screens/Director.h"
#include "screens/popups/PopupsFixture.h"

namespace {

using engine::Preferences;
using OrvModule::SceneDirector::Scene;
using Track = AnniversaryQuestUIHandler;

// A local wall-clock time as the director compares it.
engine::SystemTime Local(int y, unsigned m, unsigned d, int h = 0, int mi = 0, int s = 0) {
    using namespace std::chrono;
    // The local fields go into sys_days unconverted, so the result is a wall-clock reading and not
    // UTC. At takes the offset off before it sets the clock.
    return sys_days{year{y} / month{m} / day{d}} + hours(h) + minutes(mi) + seconds(s);
}

// Starts each test at noon on 15 May 2020 local time, inside the event window, with both directors
// reset because their state is static and would carry over from the test before.
class AnniversaryTrackTest : public popups_test::PopupsTest {
  protected:
    static constexpr std::chrono::hours kOffset{9};

    AnniversaryTrackTest() {
        Scene::Reset();
        Director::Reset();
        env.clock->SetLocalOffset(kOffset);
        At(Local(2020, 5, 15, 12));
    }
    // The safe area is static too. Clearing it here, not at the end of the test that sets it, also
    // covers a test that stops early at a failed assertion.
    ~AnniversaryTrackTest() override {
        Scene::Reset();
        engine::Screen::ClearSafeArea();
    }

    // With the nine-hour offset, local noon is set as 03:00 UTC.
    void At(engine::SystemTime local) { env.clock->SetUtc(local - kOffset); }
    // Writes the stored count directly, past the hold at a reached milestone, so a test can start
    // from any number.
    static void Count(int n) { Preferences::SetInt(Track::ANNIVERSARY_LEVEL_CLEAR_COUNT, n); }
    // The record has one character per milestone, '1' for claimed. Call this before the track is
    // created, because the track keeps its own copy in receivedQuestRewardString.
    static void Claimed(const std::string& record) {
        Preferences::SetString(Track::RECEIVED_QUEST_REWARD_KEY, record);
    }
    // Marks the first n levels cleared. That decides the start level the event stores: three
    // cleared levels give start level 4.
    void ClearLevels(int n) {
        for (int i = 0; i < n; ++i) FirstThemeLevel(i)->record().Cleared = true;
    }

    // The bar under a screen-space canvas of its own, as a screen would hold it.
    Track* Bar() {
        auto canvas = engine::GameObject::Create("TrackCanvas");
        canvas->AddComponent<engine::Canvas>();
        canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {768, 1366};
        canvas->AddComponent<engine::RectTransform>()->Stretch();
        Track* track = Track::Create(&canvas->transform());
        // Lets one frame pass so that the track has been through an update before a test looks at
        // it. Bare runs no frame.
        Frames(1);
        return track;
    }
    // A bare track: no views.
    Track* Bare() { return engine::GameObject::Create("Track")->AddComponent<Track>(); }
    // Works only for a track made by Bar, since a bare one has no progress bar to read.
    static std::string BarText(Track* t) { return t->progressBar->clearLevelText->text; }
};

TEST_F(AnniversaryTrackTest, CountsTowardTheNextMilestoneAfterTheOnesBefore) {
    Claimed("1100000000");
    // The first three milestones cost 5, 10 and 12 clears, one after the other. Of 16 clears, 5
    // and 10 fill the first two and 1 is left for the third.
    Count(16);
    Track* track = Bar();
    EXPECT_EQ(track->GetNextRewardIndex(), 2);
    EXPECT_EQ(Track::GetQuestClearedCount(0), 5);
    EXPECT_EQ(Track::GetQuestClearedCount(1), 10);
    EXPECT_EQ(Track::GetQuestClearedCount(2), 1) << "15 clears went to the first two";
    EXPECT_FALSE(track->CanGetReward(2));
    EXPECT_TRUE(track->GotReward(1));
    EXPECT_FALSE(track->CanGetReward(1)) << "claimed already";
    // The text is drawn by this call and not by creating the bar, so it has to come before the
    // view checks.
    track->UpdateAnniversaryUI();
    EXPECT_EQ(BarText(track), "Cleared Levels 1/12");
    EXPECT_FLOAT_EQ(track->progressBar->SliderValue(), 1.f / 12);
    // The claim button and the bar's own button take turns: with nothing to claim, the bar is the
    // one that can be pressed.
    EXPECT_FALSE(track->claimButtonBg->activeSelf());
    EXPECT_TRUE(track->bgButton->interactable);
    EXPECT_EQ(track->boxImage->sprite(), track->boxItemSprite) << "milestone 2 gives a hammer";
    EXPECT_EQ(Track::GetQuestClearedCount(10), 0) << "past the last milestone";
}

TEST_F(AnniversaryTrackTest, AReachedMilestoneHoldsTheCountUntilClaimed) {
    Track* track = Bare();
    // An absent count key means the event has not begun, and then a clear is dropped without
    // creating the key.
    track->TryIncreaseQuestLevelClearCount();
    EXPECT_FALSE(Preferences::HasKey(Track::ANNIVERSARY_LEVEL_CLEAR_COUNT)) << "the event has not started";
    ClearLevels(3);
    Track::TryInitQuestLevelClearCount();
    EXPECT_EQ(Preferences::GetInt(Track::ANNIVERSARY_START_LEVEL_KEY), 4);
    // Seven clears meet a milestone of five: five are counted and the other two go to the excluded
    // tally.
    for (int i = 0; i < 7; ++i) track->TryIncreaseQuestLevelClearCount();
    EXPECT_EQ(Track::QuestLevelClearCount(), 5);
    EXPECT_EQ(Track::ExcludedQuestLevel(), 2);
    EXPECT_TRUE(track->CanGetReward(0));
    EXPECT_FALSE(Preferences::HasKey(Track::RECEIVED_QUEST_REWARD_KEY))
        << "not stored before the first claim";
    // Claiming sets the character at index 0, stores the record for the first time and releases
    // the hold.
    track->SetReceivedRewardAtIndex(0);
    EXPECT_EQ(Preferences::GetString(Track::RECEIVED_QUEST_REWARD_KEY), "1000000000");
    // Counting resumes from 5 to 6, which puts 1 toward the second milestone. The two excluded
    // clears are not paid back.
    track->TryIncreaseQuestLevelClearCount();
    EXPECT_EQ(Track::QuestLevelClearCount(), 6);
    EXPECT_EQ(Track::ExcludedQuestLevel(), 2);
    EXPECT_EQ(Track::GetQuestClearedCount(1), 1);

    // Everything claimed: clears still count, nothing is held.
    track->receivedQuestRewardString = "1111111111";
    track->TryIncreaseQuestLevelClearCount();
    EXPECT_EQ(Track::QuestLevelClearCount(), 7);
}

TEST_F(AnniversaryTrackTest, TheEventStartsOnceAndOnlyStrictlyInsideTheWindow) {
    ClearLevels(6);
    // Both ends of the window are exclusive: midnight on 1 May and midnight on 1 June already lie
    // outside, as does the last second of April.
    for (engine::SystemTime edge : {Local(2020, 5, 1), Local(2020, 6, 1), Local(2020, 4, 30, 23, 59, 59)}) {
        At(edge);
        Track::TryInitQuestLevelClearCount();
        Track::TryShowAnniversaryQuestPopup();
        EXPECT_FALSE(Preferences::HasKey(Track::ANNIVERSARY_LEVEL_CLEAR_COUNT));
    }
    EXPECT_FALSE(Log().ContainsSubstring("QuestRewardPopup")) << "no popup asked for outside";

    At(Local(2020, 5, 1, 0, 0, 1));
    // The invitation is asked for before the count is started, since a stored count silences it.
    // The popup is not registered, so the assert in the log is the proof that it was requested.
    Track::TryShowAnniversaryQuestPopup();
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_'QuestRewardPopup'_popup_not_found."));
    EXPECT_FALSE(Scene::IsPopupOpen());
    Track::TryInitQuestLevelClearCount();
    // Six levels are cleared, so the event starts at level 7 with a count of zero.
    EXPECT_EQ(Preferences::GetInt(Track::ANNIVERSARY_START_LEVEL_KEY), 7);
    EXPECT_EQ(Track::QuestLevelClearCount(), 0);

    // Drops the request logged above, which would otherwise fail the check that no further popup
    // is asked for.
    Log().Clear();
    ClearLevels(8);
    // With eight levels cleared and a count of 3, a second start would show up as start level 9
    // and count 0.
    Count(3);
    Track::TryInitQuestLevelClearCount();
    Track::TryShowAnniversaryQuestPopup();
    EXPECT_EQ(Preferences::GetInt(Track::ANNIVERSARY_START_LEVEL_KEY), 7) << "written once";
    EXPECT_EQ(Track::QuestLevelClearCount(), 3);
    EXPECT_FALSE(Log().ContainsSubstring("QuestRewardPopup")) << "started: no invitation";

    At(Local(2020, 5, 31, 23, 59, 59));
    // Without the count key the event looks unstarted again, so the final second of May can be
    // tried for a start.
    Preferences::DeleteKey(Track::ANNIVERSARY_LEVEL_CLEAR_COUNT);
    Track::TryInitQuestLevelClearCount();
    EXPECT_TRUE(Preferences::HasKey(Track::ANNIVERSARY_LEVEL_CLEAR_COUNT)) << "the last second is inside";
}

TEST_F(AnniversaryTrackTest, AClaimRecordShorterThanTenReadsAsTenUnclaimed) {
    struct Case {
        const char* stored;
        const char* read;
        int next;
    };
    // A short record is thrown away, not padded: "111" reads as ten zeros and the next index is 0,
    // not 3. The absent case has to come first, because no pass of the loop deletes the key.
    for (const Case& c : {Case{nullptr, "0000000000", 0}, Case{"", "0000000000", 0},
                          Case{"111", "0000000000", 0}, Case{"111111111", "0000000000", 0},
                          Case{"1110000000", "1110000000", 3}, Case{"1111111111", "1111111111", 10}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        // Without this reset the new track could be taken for a second one, and a second track
        // removes itself.
        Track::instance = {};
        if (c.stored) Claimed(c.stored);
        Track* track = Bare();
        EXPECT_EQ(track->receivedQuestRewardString, c.read);
        EXPECT_EQ(track->GetNextRewardIndex(), c.next);
        // The fallback "none" tells an absent key apart from a stored empty string.
        EXPECT_EQ(Preferences::GetString(Track::RECEIVED_QUEST_REWARD_KEY, "none"),
                  c.stored ? c.stored : "none")
            << "reading stores nothing";
        // Destroyed at once, so no track of this case is alive when the next one is made.
        engine::GameObject::DestroyImmediate(&track->gameObject());
    }
}

TEST_F(AnniversaryTrackTest, AllTenClaimedShowsTheClearedBoxAndNoClaimButton) {
    Claimed("1111111111");
    Count(185);
    Track* track = Bar();
    EXPECT_TRUE(track->AllCleared());
    track->UpdateAnniversaryUI();
    EXPECT_EQ(track->boxImage->sprite(), track->clearedSprite);
    // Measured against the sprite's own size, so the check holds for a picture of any dimensions.
    const engine::Vector2 native = track->boxImage->nativeSize();
    const engine::Vector2 size =
        track->boxImage->gameObject().GetComponent<engine::RectTransform>()->sizeDelta;
    EXPECT_FLOAT_EQ(size.x, 2 * native.x) << "the box is drawn at twice the sprite's size";
    EXPECT_FLOAT_EQ(size.y, 2 * native.y);
    EXPECT_EQ(BarText(track), "All Quests Completed");
    EXPECT_FALSE(track->claimButtonBg->activeSelf()) << "the bar's result is true, but nothing is left";
    EXPECT_TRUE(track->bgButton->interactable);
    // The next index is now 10, past the last milestone, so even a direct call must not ask for
    // the claim popup.
    track->OnClickClaimButton();
    EXPECT_FALSE(Log().ContainsSubstring("QuestRewardGetPopup"));
}

TEST_F(AnniversaryTrackTest, TheBoxShowsWhatTheNextMilestoneGives) {
    Track* track = Bar();
    struct Case {
        const char* claimed;
        // A pointer to member names the expected sprite field, which is then read from the live
        // track in the loop.
        engine::SpritePtr Track::*sprite;
    };
    for (const Case& c :
         {Case{"0000000000", &Track::boxCoinSprite}, Case{"1100000000", &Track::boxItemSprite},
          Case{"1111000000", &Track::boxItemSprite}, Case{"1111111110", &Track::boxItemSprite},
          Case{"1111111111", &Track::clearedSprite}}) {
        SCOPED_TRACE(c.claimed);
        // The first '0' decides the picture: "1100000000" shows milestone 2, "1111111110" shows
        // milestone 9, and a record without a '0' shows the cleared box. Only the track's copy
        // changes; nothing is stored.
        track->receivedQuestRewardString = c.claimed;
        track->UpdateBoxImage();
        EXPECT_EQ(track->boxImage->sprite(), track->*c.sprite);
    }
    // No milestone mixes coins and boosters, so the mixed box only shows for a list that does.
    EXPECT_NE(track->boxCoinItemSprite, nullptr);
}

TEST_F(AnniversaryTrackTest, OffersTheRewardPopupOncePerMilestone) {
    Track* track = Bare();
    Count(4);
    EXPECT_FALSE(track->CanShowQuestPopupForReward()) << "not reached";
    Count(5);
    // A refusal outside the window must not use up the offer: the same milestone is still offered
    // once the clock is back inside.
    At(Local(2020, 6, 1));
    EXPECT_FALSE(track->CanShowQuestPopupForReward()) << "outside the window";
    At(Local(2020, 5, 20));
    // This question has a side effect. A true answer stores the milestone's index as offered, so
    // the same call gives false right afterwards.
    EXPECT_TRUE(track->CanShowQuestPopupForReward());
    EXPECT_EQ(Preferences::GetInt(Track::SHOW_QUEST_REWARD_KEY), 0);
    EXPECT_FALSE(track->CanShowQuestPopupForReward()) << "once";
    // The claim moves the next index on to 1, and 15 clears (5 + 10) reach that milestone, so its
    // index differs from the stored 0.
    track->SetReceivedRewardAtIndex(0);
    Count(15);
    EXPECT_TRUE(track->CanShowQuestPopupForReward()) << "milestone 1 is a new one";
    EXPECT_EQ(Preferences::GetInt(Track::SHOW_QUEST_REWARD_KEY), 1);
    EXPECT_FALSE(track->CanShowQuestPopupForReward());
}

TEST_F(AnniversaryTrackTest, AClaimAsksForTheUnregisteredPopupAndOpensNothing) {
    Count(5);
    Track* track = Bar();
    track->UpdateAnniversaryUI();
    EXPECT_EQ(BarText(track), "Cleared Levels 5/5");
    ASSERT_TRUE(track->claimButtonBg->activeSelf());
    EXPECT_FALSE(track->bgButton->interactable) << "the bar waits for the claim";
    bool called = false;
    // Claims once from code and once through the button's handler; both paths end at the same
    // missing popup.
    track->ClaimReward(0, [&] { called = true; });
    track->OnClickClaimButton();
    // Leaves time for a late callback, so that the false below means it never came.
    Frames(5);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_'QuestRewardGetPopup'_popup_not_found."));
    EXPECT_FALSE(Scene::IsPopupOpen());
    EXPECT_FALSE(called);
    EXPECT_EQ(track->receivedQuestRewardString, "0000000000") << "a claim never completes";
    EXPECT_FALSE(Preferences::HasKey(Track::RECEIVED_QUEST_REWARD_KEY));
    EXPECT_TRUE(track->claimButtonBg->activeSelf());
    // The bar's other handler asks for a different popup, the quest overview instead of the
    // reward.
    track->OnClickBottomUI();
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_'QuestRewardPopup'_popup_not_found."));
    EXPECT_FALSE(Scene::IsPopupOpen());
}

// Were a reward popup registered, its close would mark the claim, redraw and call back.
TEST_F(AnniversaryTrackTest, AClosedRewardPopupMarksTheClaimAndRedraws) {
    // The object carries the name ClaimReward asks for, and that name is how the director finds a
    // registered popup.
    auto popup = engine::GameObject::Create(Track::QUEST_REWARD_GET_POPUP);
    popup->AddComponent<director_test::PopupMember>();
    engine::GameObject::Create("cam", popup.get())->AddComponent<engine::Camera>()->isMain = false;
    ASSERT_TRUE(Scene::RegistPopup(popup.get()));
    Count(5);
    Track* track = Bar();
    track->UpdateAnniversaryUI();
    // A counter and not a flag, so a callback that ran twice would be noticed.
    int called = 0;
    track->ClaimReward(0, [&] { ++called; });
    Frames(30);
    ASSERT_TRUE(Scene::IsPopupOpen(Track::QUEST_REWARD_GET_POPUP));
    // The bar gets one more frame to see that a popup is open and to switch off its input.
    Frames(1);
    EXPECT_FALSE(track->canvasGroup->interactable) << "the bar rests while the director shows a popup";
    // The claim completes on the close, not on the opening: the record is stored, the bar is
    // redrawn and the callback runs.
    ASSERT_TRUE(Scene::ClosePopup(Track::QUEST_REWARD_GET_POPUP));
    Frames(30);
    EXPECT_EQ(called, 1);
    EXPECT_EQ(Preferences::GetString(Track::RECEIVED_QUEST_REWARD_KEY), "1000000000");
    // The five clears belong to the milestone just claimed, so the next one starts at 0 of its 10.
    EXPECT_EQ(BarText(track), "Cleared Levels 0/10");
    EXPECT_FALSE(track->claimButtonBg->activeSelf());
    EXPECT_EQ(track->boxImage->sprite(), track->boxCoinSprite);
    EXPECT_TRUE(track->canvasGroup->interactable);
}

TEST_F(AnniversaryTrackTest, OutsideTheWindowTheBarHidesAndDrawsNothing) {
    Count(5);
    Track* track = Bar();
    // Taken before hiding, so that both later positions are compared with the bar's own resting
    // place.
    const float y = track->bottomScrollLine->GetComponent<engine::RectTransform>()->anchoredPosition.y;
    At(Local(2020, 6, 2));
    // The same call hides or shows the bar depending on the clock. Hidden, it is moved down,
    // transparent and lets clicks through.
    track->UpdateAnniversaryUI();
    EXPECT_FLOAT_EQ(track->bottomScrollLine->GetComponent<engine::RectTransform>()->anchoredPosition.y,
                    y - Track::kHiddenDrop);
    EXPECT_EQ(track->canvasGroup->alpha, 0.f);
    EXPECT_FALSE(track->canvasGroup->blocksRaycasts);
    EXPECT_EQ(BarText(track), "") << "the bar is not redrawn";
    At(Local(2020, 5, 2));
    track->UpdateAnniversaryUI();
    // Back at exactly the first height: the drop is undone on return and does not add up over
    // repeated updates.
    EXPECT_FLOAT_EQ(track->bottomScrollLine->GetComponent<engine::RectTransform>()->anchoredPosition.y, y);
    EXPECT_EQ(track->canvasGroup->alpha, 1.f);
    EXPECT_TRUE(track->canvasGroup->blocksRaycasts);
    EXPECT_EQ(BarText(track), "Cleared Levels 5/5");
}

TEST_F(AnniversaryTrackTest, OneTrackAtATimeAboveTheSafeArea) {
    // Set before the track is built. The area's lower edge at 40 then appears as an offset of 40
    // on the track's first child.
    engine::Screen::SetSafeArea({0, 40, 768, 1300});
    Track* first = Bar();
    EXPECT_EQ(Track::instance.get_if(), first);
    EXPECT_FLOAT_EQ(
        first->gameObject().children().front()->GetComponent<engine::RectTransform>()->anchoredPosition.y,
        40.f);
    // Held through a Ref because the object destroys itself within the next frame; a raw pointer
    // could not be asked whether it is still alive.
    engine::Ref<engine::GameObject> second = engine::GameObject::Create("Second");
    second->AddComponent<Track>();
    Frames(1);
    EXPECT_FALSE(second.alive()) << "a second track removes itself";
    EXPECT_EQ(Track::instance.get_if(), first);
    // Destroying the first track also empties the shared instance, which is what lets a third one
    // take the place.
    engine::GameObject::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(Track::instance.get_if(), nullptr);
    Track* third = Bare();
    EXPECT_EQ(Track::instance.get_if(), third) << "the next one takes over";
}

// Clicked as a player would: the bar's button and the counter's plus each reach their own call.
TEST_F(AnniversaryTrackTest, TheBarAndThePlusButtonTakeTheirOwnClicks) {
    Track* track = Bar();
    track->UpdateAnniversaryUI();
    Click("AnniversaryQuestUI/plus");
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_'StorePopup'_popup_not_found."));
    // Has to stand between the two clicks: the log is not cleared, and the second click adds this
    // very name.
    EXPECT_FALSE(Log().ContainsSubstring("QuestRewardPopup")) << "the bar's button is not under the plus";
    Click("AnniversaryQuestUI/BgButton");
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_'QuestRewardPopup'_popup_not_found."));
    EXPECT_FALSE(Scene::IsPopupOpen());
}

}  // namespace
