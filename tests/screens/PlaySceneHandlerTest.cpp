/*
 * Drives a PlaySceneHandler through entering, playing, losing, clearing and leaving a level, and
 * checks what that does to the wallet, the saved records, the logged events, the popups and the
 * page shown. The first fixture loads just level data; the two built on PlayPageTest write their
 * levels in the constructor and then build the screens. From there Enter starts a level, Win or
 * Lose ends it, Answer closes a popup with a result, and Frames lets delayed steps run. Tests that
 * loop over cases call Rebuild between them, but Root data, preferences and the wallet carry over,
 * so the order of the cases can matter.
 */
#include "screens/PlaySceneHandler.h"

#include <gtest/gtest.h>

#include <fstream>

#include <algorithm>
#include <set>

#include "board/GameManager.h"
#include "engine/core/GameObject.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/LevelWriter.h"
#include "metagame/PiggyBankManager.h"
#include "metagame/StarChestHandler.h"
#include "metagame/Wallet.h"
#include "modules/LSTool.h"
#include "platform/Profile.h"
#include "platform/ZeltHelper.h"
#include "screenfw/PageManager.h"
#include "screens/ItemHandler.h"
#include "screens/PlayOverlayHandler.h"
#include "screens/PlayPageFixture.h"
#include "screens/TutorialHandler.h"
#include "screens/play/MissionItem.h"
#include "screens/play/PlayOverlayView.h"
#include "engine/storage/DataFolder.h"
#include "sdk/attribution/Attribution.h"
#include "services/FirebaseEvent.h"
#include "support/LevelData.h"
#include "support/TestEngine.h"

namespace {

class PlaySceneHandlerTest : public support::LevelDataTest {
  protected:
    void SetUp() override {
        LevelDataTest::SetUp();
        // Two themes, of three and two levels, so Level_1_1 is the last level there is, while
        // Level_9_9 and Level_7_0 match nothing. The asset has to be written before Reload, which
        // puts it in place of the data loaded earlier.
        WriteAsset("Data.Root.bin", LevelWriter::Write(*support::MakeRoot({3, 2})));
        Root::SetPostfix("");
        Root::Reload();
        Root::Data()->Initialize();
    }
};

TEST_F(PlaySceneHandlerTest, FindsALevelByKeyAcrossThemesAsACopy) {
    auto level = PlaySceneHandler::FindLevel("Level_1_1");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->key, "Level_1_1");
    EXPECT_NE(level.get(), Root::Data()->ThemeAt(1)->LevelAt(1)) << "a copy for play";
    EXPECT_EQ(PlaySceneHandler::FindLevel("Level_9_9"), nullptr);
}

TEST_F(PlaySceneHandlerTest, AParameterWithoutAKnownLevelLeavesTheBoardAlone) {
    floe_test::TestEngine env;
    auto object = engine::GameObject::Create("PlayScene");
    auto* page = object->AddComponent<PlaySceneHandler>();
    // Four ways to name no level: null, an empty array, a key whose theme does not exist, and a
    // number where the key belongs, followed by well-formed booster flags. Both enter calls run
    // for each, since either could otherwise stumble over the missing level.
    for (const engine::Value& param :
         {engine::Value(), engine::Value(engine::Value::Array{}),
          engine::Value(engine::Value::Array{"Level_7_0"}),
          engine::Value(engine::Value::Array{3, engine::Value::Array{true, false, false}})}) {
        page->OnWillEnter(param);
        page->OnDidEnter(param);
        EXPECT_EQ(page->CurrentLevel(), nullptr) << param.ToText();
    }
}

using play_test::PlayPageTest;
using play_test::ResultPopup;
using Wallet = Larkspire::Wallet;

class PlaySceneEnterTest : public PlayPageTest {
  protected:
    PlaySceneEnterTest() {
        // The first level's author has a blank in it on purpose, for the stage name test below.
        // Twenty-five levels leave room for the item unlocks, which go up to index 18.
        WriteLevels({25, 3}, [](Data::Root& root) { (*(*root.themes)[0]->levels)[0]->author = "fl oe"; });
        BuildScreens();
    }
};

// The cases come in pairs on both sides of a change: 10/11, 35/36, 80/81, 230/231 and 350/351. An
// off-by-one in a limit therefore fails one of the two. Level 230 still has background 10 and 231
// starts again at 1.
TEST(PlaySceneBackground, ChangesEveryFewLevelsAndCyclesAfterTheTenth) {
    const std::pair<int, int> cases[] = {{1, 1},  {10, 1},   {11, 2},  {35, 3},  {36, 4}, {80, 5},
                                         {81, 6}, {230, 10}, {231, 1}, {350, 4}, {351, 5}};
    for (auto [level, bg] : cases) EXPECT_EQ(PlaySceneHandler::BackgroundNumber(level), bg) << level;
}

TEST_F(PlaySceneEnterTest, ChosenBoostersAreSpentSavedAndPlayedAndOneTheWalletLacksIsDropped) {
    // Uses up every line booster first, so that the last part of the test can ask for one that the
    // wallet does not hold.
    Wallet::Use("booster_line", Wallet::GetItemCount("booster_line"));
    const int rainbow = Wallet::GetItemCount("booster_rainbow");
    const int bomb = Wallet::GetItemCount("booster_bomb");
    // The flags stand in the order rainbow, line, bomb. This one takes a rainbow and a bomb, and
    // the pieces handed to the game below come in the same order, SPECIAL_FIVE before BOMB.
    Enter("Level_0_0", engine::Value::Array{true, false, true});
    EXPECT_EQ(Wallet::GetItemCount("booster_rainbow"), rainbow - 1);
    EXPECT_EQ(Wallet::GetItemCount("booster_bomb"), bomb - 1);
    EXPECT_TRUE(engine::Preferences::HasKey(Wallet::kPreferenceKey)) << "the wallet is saved";
    EXPECT_EQ(page->boostersOn, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(gm->boosterPieces, (std::vector<int>{static_cast<int>(PieceDefinition::PieceType::SPECIAL_FIVE),
                                                   static_cast<int>(PieceDefinition::PieceType::BOMB)}));
    // Entering again without flags spends nothing and plays no booster.
    PageManager::Change("LevelScene");
    Frames(1);
    Enter("Level_0_0");
    EXPECT_EQ(Wallet::GetItemCount("booster_rainbow"), rainbow - 1);
    EXPECT_TRUE(gm->boosterPieces.empty());
    // Without a line booster in the wallet the line flag is not played.
    Rebuild();
    Enter("Level_0_1", engine::Value::Array{false, true, false});
    EXPECT_EQ(page->boostersOn, (std::array<bool, 3>{false, false, false}));
    EXPECT_TRUE(gm->boosterPieces.empty());
}

TEST_F(PlaySceneEnterTest, StartingNamesTheStageWithoutBlanksAndReadiesTheRecords) {
    Enter("Level_0_0");
    // The page keeps the author as written, blank included; the stage names passed on to
    // ZeltHelper and the profile drop it. The number before the @ counts from one, so Level_0_0
    // gives 1.
    EXPECT_EQ(page->authorString, "000_NORMAL/000_theme0/1@fl oe");
    EXPECT_EQ(ZeltHelper::StageName(), "000_NORMAL/000_theme0/1@floe");
    EXPECT_EQ(Larkspire::Profile::LastStageName(), "000_NORMAL/000_theme0/1@floe");
    // The whole list is compared, so the order counts too, and any further event sent at the start
    // would fail the test.
    EXPECT_EQ(gameAnalyticsService->Events(),
              (std::vector<std::string>{"design clearinfo:-1:000_theme0:001", "progression Start 000_theme0 001"}));
    EXPECT_EQ(Root::Data()->gameData->record().RecentPlayedLevel, 1);
    EXPECT_EQ(Root::Data()->currentTheme, Root::Data()->ThemeAt(0));
    EXPECT_NE(
        std::find_if(trace.begin(), trace.end(),
                     [](const std::string& l) { return l.find("page PlayScene") != std::string::npos; }),
        trace.end());
}

TEST_F(PlaySceneEnterTest, TheEditCallOpensTheEditorOnTheLevelPlayed) {
    Enter("Level_0_2");
    // The page change takes a few frames to complete, and the trace line then shows that the key
    // of the level being played went along as the parameter.
    page->CallEditScene();
    Frames(3);
    EXPECT_EQ(PageName(), "LevelEditorScene");
    EXPECT_NE(std::find_if(trace.begin(), trace.end(),
                           [](const std::string& l) {
                               return l.find("page LevelEditorScene \"Level_0_2\"") != std::string::npos;
                           }),
              trace.end());
}

TEST_F(PlaySceneEnterTest, HundredStartsUseHundredSeedsAndTheNextClearsTheList) {
    // Level and theme are set by hand instead of entering a game, so the seeds counted are those
    // of the hundred calls in the loop.
    page->currentLevel = PlaySceneHandler::FindLevel("Level_0_3");
    Root::Data()->currentTheme = Root::Data()->ThemeAt(0);
    std::set<int> seeds;
    for (int i = 0; i < 100; ++i) {
        page->UpdateRandomSeed(false);
        seeds.insert(LSCommon::LSTool::Seed());
    }
    // A hundred different whole numbers with 0 as the lowest and 99 as the highest can only be
    // each of 0 to 99 once, so no seed repeats before all are used.
    EXPECT_EQ(seeds.size(), 100u);
    EXPECT_EQ(*seeds.begin(), 0);
    EXPECT_EQ(*seeds.rbegin(), 99);
    // The 101st call finds no unused seed left. The list is emptied and starts over with the new
    // seed, which is why it holds one entry and not 101.
    page->UpdateRandomSeed(false);
    EXPECT_EQ(page->usedSeedDict.at("Theme 03"), std::vector<int>{LSCommon::LSTool::Seed()});
}

TEST_F(PlaySceneEnterTest, BlockerInfosBecomeFourAndTheOldGeneratorMovesOnce) {
    Data::Level level;
    // One entry, to show that the list is filled up to four with default ones, and with values
    // unlike the old generator's, to show that entry 0 is overwritten: interval 4, minimum 2,
    // maximum 5 and count 3 replace 3, 1, 2 and 1.
    level.blockerInfos = std::vector<Data::ImpressionInfo>{{true, 3, 1, 2, 1, 0}};
    level.effectAbsorberEnable = true;
    level.effectAbsorberGenerateInterval = 4;
    level.effectAbsorberMinNumber = 2;
    level.effectAbsorberMaxNumber = 5;
    level.effectAbsorberGenerateCount = 3;
    page->SetBlockerInfos(level);
    ASSERT_EQ(level.blockerInfos->size(), 4u);
    EXPECT_EQ((*level.blockerInfos)[0], (Data::ImpressionInfo{true, 4, 2, 5, 3, 0}));
    EXPECT_EQ((*level.blockerInfos)[3], Data::ImpressionInfo{});
    // Switching the old flag off marks the move as done, so a later call finds nothing to move and
    // leaves entry 0 as it is.
    EXPECT_FALSE(level.effectAbsorberEnable);
    page->SetBlockerInfos(level);
    EXPECT_EQ((*level.blockerInfos)[0], (Data::ImpressionInfo{true, 4, 2, 5, 3, 0})) << "moved once";
}

TEST_F(PlaySceneEnterTest, TheCameraCentresTheUsedCellsAndStaysWithoutAny) {
    camera->transform().SetLocalPosition({1, 2, -10});
    // The shift is measured from this stored position, not from wherever the camera stands, so
    // repeated calls do not add up.
    page->camOrgPos = {1, 2, -10};
    // The used cells fill the five left columns and the five bottom rows. Their middle is column
    // 2, and row 2 from the bottom, where the middle of the nine by nine board is 4 and 4. The
    // difference of two cells each way gives the expected 1 - 2 * size and 2 - 2 * size.
    Load(R"(
        # # # # # # # # #
        # # # # # # # # #
        # # # # # # # # #
        # # # # # # # # #
        r y g b p # # # #
        g b p o r # # # #
        o r y g b # # # #
        b p o r y # # # #
        y g b p o # # # #
    )");
    page->OnGameReady();
    const float size = gm->Size();
    EXPECT_FLOAT_EQ(camera->transform().localPosition().x, 1 - 2 * size);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().y, 2 - 2 * size);
    // With no used cell there is no middle to work out. The camera was shifted by the board
    // before, so finding it at 1, 2 shows that it went back to the stored position.
    std::string empty;
    for (int row = 0; row < 9; ++row) empty += "# # # # # # # # #\n";
    Load(empty);
    page->OnGameReady();
    EXPECT_FLOAT_EQ(camera->transform().localPosition().x, 1);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().y, 2);
}

// The label and the overlay's button that takes the tap show together.
TEST_F(PlaySceneEnterTest, TapToSkipShowsInBonusTimeOnlyAboveTheSecondLevel) {
    PlayOverlayHandler* overlay = page->overlay.get_if();
    ASSERT_NE(overlay, nullptr);
    auto button = engine::GameObject::Create("TapToSkipButton");
    // The overlay gets a button made here, so the test can read its state directly.
    overlay->tapToSkipButton = button->ref();
    // Indexes count from zero: 1 is the second level, where nothing shows, and 2 the third, the
    // first where it does. Both objects are hidden before each case, so a shown one is the work of
    // OnStartBonus.
    for (auto [index, shown] : {std::pair{1, false}, std::pair{2, true}}) {
        page->currentLevel = PlaySceneHandler::FindLevel("Level_0_" + std::to_string(index));
        tap->SetActive(false);
        button->SetActive(false);
        page->OnStartBonus();
        EXPECT_EQ(tap->activeSelf(), shown) << index;
        EXPECT_EQ(button->activeSelf(), shown) << index;
    }
    // The last case left the button showing, so finding it hidden here is the effect of this call.
    page->ShowClearCharacter(true);
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(PlaySceneEnterTest, APraiseWordForALongComboOnlyInPlayOutsideALessonWithGoalsOpen) {
    ASSERT_TRUE(PlayOverlayView::LoadTemplates());
    Enter("Level_0_0");
    // Counts the word objects active under the parent. The first praise word stays active, so the
    // later checks expect the count to remain 1 rather than return to 0.
    auto words_shown = [this] {
        int n = 0;
        for (int i = 0; i < words->transform().childCount(); ++i)
            n += words->transform().GetChild(i)->gameObject().activeSelf();
        return n;
    };
    // Four is one short of the limit and five just reaches it. The later calls use 5 or 6, long
    // enough to praise if nothing else stood in the way.
    page->OnFinishCombo(4);
    EXPECT_EQ(words_shown(), 0);
    page->OnFinishCombo(5);
    EXPECT_EQ(words_shown(), 1);
    // The obstacles are put up one at a time and taken away again, Pause by Resume and the lesson
    // step by NextTutorial, so each missing word has a single cause.
    gm->Pause();
    page->OnFinishCombo(5);
    EXPECT_EQ(words_shown(), 1) << "not in PAUSE";
    gm->Resume();
    gm->tutorialHandler.get_if()->ShowStep({});
    page->OnFinishCombo(6);
    EXPECT_EQ(words_shown(), 1) << "not in a lesson";
    gm->tutorialHandler.get_if()->NextTutorial();
    // UpdateRemainCount takes a change, not a new total: a goal with 7 left is given -7 and ends
    // at 0.
    for (MissionItem* goal : page->overlay->Missions()) goal->UpdateRemainCount(-goal->RemainCount());
    page->OnFinishCombo(6);
    EXPECT_EQ(words_shown(), 1) << "not with every goal met";
}

TEST_F(PlaySceneEnterTest, BackKeyPausesOnlyInPlayAndNotWhileABoosterIsAimed) {
    // The last argument leaves the start popup open, so the game is still PENDING. Closing that
    // popup below is what starts play.
    Enter("Level_0_0", engine::Value(), false);
    page->OnEscape();
    Frames(1);
    EXPECT_EQ(Top(), "StartPopup") << "PENDING: no pause";
    PopupManager::Close();
    Frames(1);
    // With a hammer picked, the back key opens no popup. Setting the selection back to NONE lets
    // the same key open the pause popup, which shows that the selection was the reason.
    gm->itemHandler.get_if()->SetSelectedItem(GAME_ITEM::HAMMER);
    page->OnEscape();
    Frames(1);
    EXPECT_EQ(Top(), "");
    gm->itemHandler.get_if()->SetSelectedItem(GAME_ITEM::NONE);
    page->OnEscape();
    Frames(1);
    EXPECT_EQ(Top(), "PausePopup");
}

TEST_F(PlaySceneEnterTest, QuittingEndsTheStageAsFailedAndGoesToTheMapWithoutAFail) {
    Enter("Level_0_2");
    page->OnClickPause();
    Frames(1);
    // Result 1 from the pause popup asks to quit and opens the quit popup; result 1 there confirms
    // it. Both answers are needed to leave.
    Answer("PausePopup", 1);
    Answer("QuitPopup", 1);
    Frames(2);
    // A failed stage: "0", and -1 stars whatever was passed.
    const auto ended = AnalyticsEvents("clearinfo");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0].rfind("[\"clearinfo\",[\"0\",\"", 0), 0u)
        << ended[0];
    EXPECT_NE(ended[0].find("\"000_NORMAL/000_theme0/3@unknown\",\"-1\",\"0\"]]"), std::string::npos)
        << ended[0];
    EXPECT_EQ(PageName(), "LevelScene");
    EXPECT_EQ(LevelAt(0, 2).StraightFailCount(), 0);
    // Event names differ by case here. Quitting sends the lower-case "clearinfo" checked above,
    // while "Clearinfo" and "FailState" belong to a refused continue, as tested further down. The
    // count of fails in a row stays at 0 as well.
    EXPECT_TRUE(AnalyticsEvents("Clearinfo").empty());
    EXPECT_TRUE(AnalyticsEvents("FailState").empty());
}

TEST_F(PlaySceneEnterTest, ItemsUnlockFromTheirLevels) {
    struct Case {
        int index;
        std::vector<bool> unlocked;
    };
    // The limits are the indexes 8, 11, 14 and 18, with 7 as the last level before any of them.
    // The flags are cleared for every case, yet index 14 sets three at once: entering a level
    // unlocks everything due up to it, not just the item of that level.
    for (const Case& c : {Case{7, {false, false, false, false}}, Case{8, {true, false, false, false}},
                          Case{11, {true, true, false, false}}, Case{14, {true, true, true, false}},
                          Case{18, {true, true, true, true}}}) {
        // Five flags, so that the fifth can be checked to stay off; the first four are the items
        // unlocked by level.
        Root::Data()->gameData->record().itemUnlocked.assign(5, false);
        Rebuild();
        Enter("Level_0_" + std::to_string(c.index));
        const auto& flags = Root::Data()->gameData->record().itemUnlocked;
        EXPECT_EQ(std::vector<bool>(flags.begin(), flags.begin() + 4), c.unlocked) << c.index;
        EXPECT_FALSE(flags[4]) << "the bomb is not one of the four";
    }
}

TEST_F(PlaySceneEnterTest, LeavingClosesUpAndForgetsTheGame) {
    Enter("Level_0_0");
    // Counters and camera are moved off their resting values first, or the resets checked below
    // would pass without anything having happened.
    gm->HammerCount = gm->ContinueCount = 2;
    camera->transform().SetLocalPosition({3, 3, -10});
    PageManager::Change("LevelScene");
    Frames(2);
    EXPECT_EQ(gm->HammerCount, 0);
    EXPECT_EQ(gm->ContinueCount, 0);
    EXPECT_EQ(camera->transform().localPosition(), (engine::Vector3{0, 0, -10}));
    // Sixty frames are more than the fifty LoseOutOfMoves allows for the continue offer to open,
    // so an empty popup stack means that the page no longer reacts to the loss.
    Lose();
    Frames(60);
    EXPECT_EQ(Top(), "") << "no longer listening";
}

TEST_F(PlaySceneEnterTest, RetentionEventsOnTheSecondThirdAndSeventhDayOnceEach) {
    std::vector<std::string> fired;
    auto sub =
        FirebaseEvent::OnLogEvent().Subscribe([&](const std::string& name) { fired.push_back(name); });
    const auto now = engine::Time::UtcNow();
    // Days 1 and 8 must send nothing, and the repeated 2 and 7 must not send their event again, so
    // seven rounds leave three events.
    for (int days : {1, 2, 2, 3, 7, 7, 8}) {
        // The extra hour keeps the age safely past the full day: two days become 49 hours, which
        // still count as 2 when rounded down.
        Larkspire::Profile::InstallTime(now - std::chrono::hours(24 * days + 1));
        // Each round adds a new handler and runs a frame for it, which stands for opening the app
        // again on that day.
        engine::GameObject::Create("Page")->AddComponent<PlaySceneHandler>();
        Frames(1);
    }
    EXPECT_EQ(fired, (std::vector<std::string>{"fb_d2", "fb_d3", "fb_d7"}));
}

TEST_F(PlaySceneEnterTest, AppPauseKeepsARecordOnlyWhileTheGameIsStartedAndUnlogged) {
    page->OnApplicationPause(true);
    EXPECT_FALSE(engine::Preferences::HasKey("CLEAR_INFO_LOG_KEY")) << "not started";
    Enter("Level_0_0");
    page->OnApplicationPause(true);
    EXPECT_TRUE(engine::Preferences::HasKey("CLEAR_INFO_LOG_KEY"));
    EXPECT_TRUE(gm->sw.IsRunning()) << "the play stopwatch runs on";
    // Coming back removes the record kept at the pause, since the game goes on and will log its
    // own end.
    page->OnApplicationPause(false);
    EXPECT_FALSE(engine::Preferences::HasKey("CLEAR_INFO_LOG_KEY"));
    // Winning logs the result, so the pause that follows has nothing left to keep, although the
    // level was entered and started.
    Win(3, 5000);
    page->OnApplicationPause(true);
    EXPECT_FALSE(engine::Preferences::HasKey("CLEAR_INFO_LOG_KEY")) << "logged already";
}

// ---- game over, continue and clear ----

class PlaySceneGameOverTest : public PlayPageTest {
  protected:
    PlaySceneGameOverTest() {
        // Sixty levels, so that the first theme reaches the popups due at index 49 and has its
        // last level at 59. Index 7 gets a # in its author and an empty goal list for the test of
        // the logged fail.
        WriteLevels({60, 2}, [](Data::Root& root) {
            Data::Level& level = *(*(*root.themes)[0]->levels)[7];
            level.author = "a#b";
            level.missionDatas = std::vector<Data::MissionData>{};
        });
        BuildScreens();
    }
    // Lost with every move used; the continue offer opens after its pause.
    void LoseOutOfMoves() {
        gm->Moves(gm->AllowedMoves());
        Lose();
        Frames(50);
    }
};

TEST_F(PlaySceneGameOverTest, EachContinueAddsItsMovesAndAnythingElseFails) {
    // An extra of -1 means that the result must lead to the fail popup; otherwise it is the number
    // of moves added. The piece flag tells whether a booster piece comes with them.
    struct Case {
        engine::Value result;
        int extra;
        bool piece;
    };
    // Results 1 and 2 both give five moves, 2 with a piece on top, and 3 gives three. Zero, null
    // and a text all count as refusing.
    const Case cases[] = {
        {1, 5, false},       {2, 5, true}, {3, 3, false}, {0, -1, false}, {engine::Value(), -1, false},
        {"FIRST", -1, false}};
    for (const Case& c : cases) {
        Rebuild();
        // Events are cleared for each case, so the counts below are those of one game.
        analyticsService->Clear();
        Enter("Level_0_4");
        LoseOutOfMoves();
        ASSERT_EQ(Top(), "ContinuePopup") << c.result.ToText();
        // The popup's first parameter is the number of the offer, 1 here and 2 after the next
        // loss.
        EXPECT_EQ(ResultPopup::opened["ContinuePopup"].back().AsArray()->at(0), engine::Value(1))
            << "the first offer";
        Answer("ContinuePopup", c.result);
        if (c.extra < 0) {
            EXPECT_EQ(Top(), "FailPopup") << c.result.ToText();
            continue;
        }
        EXPECT_EQ(gm->ExtraMoves, c.extra) << c.result.ToText();
        EXPECT_EQ(gm->boosterPieces.size(), c.piece ? 1u : 0u) << c.result.ToText();
        EXPECT_EQ(gm->State(), SLF_GAMESTATE::PLAY);
        EXPECT_EQ(gm->ContinueCount, 1);
        EXPECT_EQ(AnalyticsEvents("ContinueState").size(), 1u);
        // The next loss offers the second continue, and logs no second "ContinueState".
        LoseOutOfMoves();
        EXPECT_EQ(ResultPopup::opened["ContinuePopup"].back().AsArray()->at(0), engine::Value(2));
        Answer("ContinuePopup", 2);
        EXPECT_EQ(gm->ContinueCount, 2);
        EXPECT_EQ(AnalyticsEvents("ContinueState").size(), 1u);
        // Every continue is logged as a used item, so two continues give two of these events
        // against one "ContinueState".
        EXPECT_EQ(AnalyticsEvents("Use_Item").size(), 2u);
    }
}

TEST_F(PlaySceneGameOverTest, ATimeBombLossWithMovesLeftGetsNoMoves) {
    Enter("Level_0_4");
    // Unlike LoseOutOfMoves, this leaves the used moves alone, so there are still some to play.
    // The same result 1 that gives five moves elsewhere just resumes play here.
    Lose(GAMEOVER_REASON::TIMEBOMB);
    Frames(50);
    Answer("ContinuePopup", 1);
    EXPECT_EQ(gm->ExtraMoves, 0);
    EXPECT_EQ(gm->State(), SLF_GAMESTATE::PLAY);
}

TEST_F(PlaySceneGameOverTest, RefusingLogsTheFailOnceAndOpensTheFailPopup) {
    auto attribution = std::make_shared<sdk::RecordingAttribution>();
    sdk::Attribution::Install(attribution);
    Enter("Level_0_0");
    // Starts from a row of three wins and two used hammers, so that both dropping to 0 after the
    // fail can be seen.
    Root::Data()->StraightWinCount(3);
    gm->HammerCount = 2;
    LoseOutOfMoves();
    Answer("ContinuePopup", 0);
    EXPECT_EQ(Top(), "FailPopup");
    const engine::Value::Map param = *ResultPopup::opened["FailPopup"].back().AsMap();
    EXPECT_EQ(*param.Find("level"), engine::Value("Level_0_0"));
    EXPECT_EQ(*param.Find("score"), engine::Value(700));
    EXPECT_EQ(AnalyticsEvents("FailState").size(), 1u);
    const std::vector<std::string> quality = AnalyticsEvents("LevelQuality");
    ASSERT_EQ(quality.size(), 1u);
    EXPECT_NE(quality[0].find("\"0\",\"-"), std::string::npos) << quality[0];
    const std::vector<std::string> info = AnalyticsEvents("Clearinfo");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_NE(info[0].find("[\"0\","), std::string::npos) << info[0];
    EXPECT_NE(info[0].find("use all moves"), std::string::npos) << info[0];
    EXPECT_EQ(gm->HammerCount, 0);
    EXPECT_EQ(LevelAt(0, 0).StraightFailCount(), 1);
    EXPECT_EQ(Root::Data()->StraightWinCount(), 0);
    // "LEVEL1_PLAYEDLOG": the first level's play is sent once per install.
    EXPECT_EQ(attribution->Events(), (std::vector<sdk::RecordingAttribution::Event>{
                                         {"af_level1_played", {{"af_level1_played", "False"}}}}));
    // The fail popup answers with an array whose first entry is the verb. "replay" opens the start
    // popup on the same page, and closing that begins the second game.
    Answer("FailPopup", engine::Value::Array{"replay", engine::Value()});
    EXPECT_EQ(Top(), "StartPopup");
    PopupManager::Close();
    Frames(1);
    Win(2, 3000);
    EXPECT_EQ(attribution->Events().size(), 2u) << "played once, cleared once";
    // The recorder is installed for the whole program, so it is taken out again before other tests
    // run.
    sdk::Attribution::Install(nullptr);
}

TEST_F(PlaySceneGameOverTest, AFailWithoutGoalsLogsAZeroShareAndTheRecordsStageNameHasNoHash) {
    Enter("Level_0_7");
    LoseOutOfMoves();
    Answer("ContinuePopup", 0);
    const std::vector<std::string> quality = AnalyticsEvents("LevelQuality");
    ASSERT_EQ(quality.size(), 1u);
    // Without goals there is nothing to take a share of, and the event has to end in a plain "0".
    EXPECT_NE(quality[0].find("\"0\",\"-101.00\",\"0\"]"), std::string::npos) << quality[0];
    const std::vector<std::string> info = AnalyticsEvents("Clearinfo");
    ASSERT_EQ(info.size(), 1u);
    // The # of the author "a#b" becomes an underscore, and index 7 is written as 8 because the
    // number counts from one.
    EXPECT_NE(info[0].find("\"000_NORMAL/000_theme0/8@a_b\""), std::string::npos) << info[0];
}

TEST_F(PlaySceneGameOverTest, TheClearRecordKeepsTheBestAndCountsOnlyNewStars) {
    std::vector<int> quests;
    PlaySceneHandler::OnAchieveQuest = [&](int stars) { quests.push_back(stars); };
    int clearedEvents = 0;
    auto sub = SLFRelay::OnClearedLevel.Subscribe([&](const Data::Level&) { ++clearedEvents; });
    struct Case {
        int grade, score;
        int quest;  // -1: none
        int chest, best;
    };
    // Level Index 20: the star chest counts.
    const Case cases[] = {
        {2, 4000, 2, 2, 4000}, {1, 3000, -1, 2, 4000}, {2, 5000, -1, 2, 5000}, {3, 4500, 1, 3, 5000}};
    int events = 0;
    for (const Case& c : cases) {
        quests.clear();
        Rebuild();
        Enter("Level_0_20");
        Win(c.grade, c.score);
        EXPECT_EQ(Top(), "ClearPopup");
        EXPECT_EQ(quests, c.quest < 0 ? std::vector<int>{} : std::vector<int>{c.quest}) << c.grade;
        EXPECT_EQ(StarChestHandler::GetCurrentCount(), c.chest) << c.grade;
        EXPECT_EQ(LevelAt(0, 20).record().Score, c.best) << c.grade;
        EXPECT_TRUE(LevelAt(0, 20).record().Cleared);
        // The cleared event goes with new stars, so its running total rises in the first and the
        // last case.
        events += c.quest >= 0 ? 1 : 0;
        EXPECT_EQ(clearedEvents, events) << c.grade;
    }
    EXPECT_EQ(LevelAt(0, 20).record().Grade, 3);
}

TEST_F(PlaySceneGameOverTest, TheStarChestCountsOnlyAboveTheFourteenthLevel) {
    // Index 14 is the last level that does not count: three new stars leave the chest at 0, while
    // the test above sees them counted at index 20.
    Enter("Level_0_14");
    Win(3, 5000);
    EXPECT_EQ(StarChestHandler::GetCurrentCount(), 0);
}

TEST_F(PlaySceneGameOverTest, ClearingAThemesLastLevelOpensTheNext) {
    EXPECT_FALSE(Root::Data()->ThemeAt(1)->record().IsOpened);
    Enter("Level_0_59");
    // One star is enough; what opens the next theme is that index 59 is the last of sixty.
    Win(1, 1000);
    EXPECT_TRUE(Root::Data()->ThemeAt(1)->record().IsOpened);
}

TEST_F(PlaySceneGameOverTest, AFollowUpPopupAfterTheClearAndTheVerbForTheMap) {
    struct Case {
        int index;
        std::function<void()> arrange;
        std::string followUp;  // "" none
        engine::Value followUpResult;
        std::string second;  // a second follow-up, "" none
        std::string mapParam;
    };
    // Returns a function that runs later, once its case comes up, so the number is captured by
    // value.
    auto wheelDue = [](int cleared) {
        return [cleared] { Root::Data()->gameData->record().TotalClearedLevelCount = cleared; };
    };
    const Case cases[] = {
        {19, wheelDue(20), "DailyWheelPopup", engine::Value(), "", "null"},
        {19, wheelDue(19), "", engine::Value(), "", "null"},
        {29, [] {}, "BundleItemPopup", 1, "", "null"},
        {49, [] {}, "UnlockQuestPopup", "quest", "", "\"quest\""},
        {49, [] { engine::Preferences::SetInt("QUEST_UNLOCKED_KEY", 0); }, "UnlockQuestPopup", "close", "",
         "null"},
        {3, [] { PiggyBankManager::HasReservedPiggyPopup = true; }, "PiggyBankPopup", engine::Value(), "",
         "null"},
        {3,
         [] {
             PiggyBankManager::HasReservedPiggyPopup = true;
             StarChestHandler::ChangeStarCount(20);
         },
         "PiggyBankPopup", engine::Value(), "StarChestPopup", "\"starchestcomplete\""},
        {3, [] { StarChestHandler::ChangeStarCount(20); }, "StarChestPopup", engine::Value(), "",
         "\"starchestcomplete\""},
    };
    for (const Case& c : cases) {
        // What earlier rows left behind is removed before arrange runs; the other way round, this
        // would wipe the stars and the reserved popup just set up.
        engine::Preferences::DeleteKey("STAR_COLLECT_COUNT_KEY");
        PiggyBankManager::HasReservedPiggyPopup = false;
        c.arrange();
        Rebuild();
        trace.clear();
        Enter("Level_0_" + std::to_string(c.index));
        Win(1, 1000);
        Answer("ClearPopup", "close");
        if (!c.followUp.empty()) Answer(c.followUp, c.followUpResult);
        if (!c.second.empty()) Answer(c.second, engine::Value());
        EXPECT_EQ(PageName(), "LevelScene") << c.index << " " << c.followUp;
        ASSERT_FALSE(trace.empty());
        // The last trace line must be the change to the map. Its parameter is compared as printed,
        // so a text stands in quotes and no parameter reads null.
        EXPECT_NE(trace.back().find("page LevelScene " + c.mapParam), std::string::npos)
            << c.index << " " << c.followUp << ": " << trace.back();
    }
}

TEST_F(PlaySceneGameOverTest, ClearVerbsForTheMap) {
    const std::pair<const char*, const char*> cases[] = {{"close", "null"},
                                                         {"next", "\"nextlevel\""},
                                                         {"starchestcomplete", "\"starchestcomplete\""},
                                                         {"close_quest", "\"quest\""}};
    for (auto [verb, param] : cases) {
        Rebuild();
        trace.clear();
        Enter("Level_0_2");
        // Hands the verb straight to the page, with no clear popup in between, so just the step
        // from verb to page change is tested.
        page->ProcessClearResult(verb);
        Frames(2);
        ASSERT_FALSE(trace.empty());
        EXPECT_NE(trace.back().find(std::string("page LevelScene ") + param), std::string::npos) << verb;
    }
    // With every quest flagged as clear, the same "close_quest" sends the map to "quest_claim"
    // instead of "quest".
    for (auto& quest : Root::Data()->gameData->record().quests) quest.isClear = true;
    Rebuild();
    trace.clear();
    Enter("Level_0_2");
    page->ProcessClearResult("close_quest");
    Frames(2);
    EXPECT_NE(trace.back().find("page LevelScene \"quest_claim\""), std::string::npos);
    // "replay" plays the level again on the page; an unknown verb does nothing.
    Rebuild();
    Enter("Level_0_2");
    page->ProcessClearResult("what");
    Frames(2);
    EXPECT_EQ(PageName(), "PlayScene");
    page->ProcessClearResult("replay");
    Frames(2);
    EXPECT_EQ(Top(), "StartPopup");
    EXPECT_EQ(PageName(), "PlayScene");
}

TEST_F(PlaySceneGameOverTest, TheSixthLevelUnlocksTheBoostersOnce) {
    const int bombs = Larkspire::Wallet::GetItemCount("booster_bomb");
    // The level is cleared twice. The gift belongs to the first unlock, so the bombs grow by 3 and
    // not by 6.
    for (int round = 0; round < 2; ++round) {
        Rebuild();
        Enter("Level_0_5");
        Win(1, 1000);
        Answer("ClearPopup", "close");
    }
    EXPECT_TRUE(Root::Data()->gameData->record().boosterUnlocked);
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("booster_bomb"), bombs + 3);
}

TEST_F(PlaySceneGameOverTest, ItemUsePricesByItem) {
    Enter("Level_0_3");
    // The price is looked up by the exact item name and logged as text; "swipe" is logged at 0.
    // Clearing the events in the loop leaves one "ItemUse" for each item.
    const std::pair<const char*, const char*> cases[] = {{"Continue", "59.4"},
                                                         {"CrossHammer", "69.3"},
                                                         {"booster_Rainbow", "92.4"},
                                                         {"Hammer", "46.2"},
                                                         {"swipe", "0"}};
    for (auto [item, price] : cases) {
        analyticsService->Clear();
        page->MarkOnUseItem(item);
        const std::vector<std::string> use = AnalyticsEvents("ItemUse");
        ASSERT_EQ(use.size(), 1u) << item;
        EXPECT_NE(use[0].find(std::string("\"") + item + "\",\"20_20\",\"" + price + "\"]"), std::string::npos)
            << use[0];
    }
    EXPECT_EQ(gm->CrossHammerCount, 1);
    EXPECT_EQ(gm->RainbowCount, 1);
    EXPECT_EQ(gm->HammerCount, 1);
    EXPECT_TRUE(page->didUseItem);
}

TEST_F(PlaySceneGameOverTest, NoGameOverPopupIsLost) {
    // A loss while another popup is changing: the offer waits for it.
    Enter("Level_0_3");
    // Forty frames stop short of the fifty LoseOutOfMoves waits, so the continue offer falls due
    // while the other popup is still opening or closing.
    gm->Moves(gm->AllowedMoves());
    Lose();
    Frames(40);
    PopupManager::Show("AddHeartPopup");
    Frames(10);
    PopupManager::Close();
    Frames(10);
    EXPECT_EQ(Top(), "ContinuePopup");
    // A clear while the pause popup is open waits behind it.
    Rebuild();
    Enter("Level_0_3");
    page->OnClickPause();
    Frames(1);
    Win(1, 1000);
    EXPECT_EQ(Top(), "PausePopup");
    // Result 0 goes back to the game instead of asking to quit, and the waiting clear popup opens
    // next.
    Answer("PausePopup", 0);
    EXPECT_EQ(Top(), "ClearPopup");
    // A clear while the quit popup is open waits behind it; quitting then forgets it.
    Rebuild();
    Enter("Level_0_3");
    page->OnQuit();
    Frames(1);
    Win(1, 1000);
    EXPECT_EQ(Top(), "QuitPopup");
    // The clear is held as pending behind the quit popup. Quitting has to drop it, or it would
    // open over the map; the five frames below give it time to show up if it were still there.
    EXPECT_TRUE(page->HasPendingPopup());
    Answer("QuitPopup", 1);
    Frames(5);
    EXPECT_EQ(PageName(), "LevelScene");
    EXPECT_EQ(Top(), "");
    EXPECT_FALSE(page->HasPendingPopup());
}

}  // namespace
