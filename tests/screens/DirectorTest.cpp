/*
 * Runs the Director from its creation through its first page, its item events, pauses and resumes,
 * on a test clock, temporary assets, fake ads and recording back ends. DirectorTest's constructor
 * lays out the assets and clears the global state; Make creates the Director, and Boot adds the
 * forty frames in which it starts and enters a page. Preferences that steer the start have to be
 * written before those frames. DirectorTimeTest adds a local HTTP server whose answers end up in
 * Director::gapTotalSeconds. Much of this state is static, so it is reset before and after each
 * test.
 */
#include "screens/Director.h"

#include <gtest/gtest.h>

#include <fstream>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "board/BoardTemplates.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/DateFormat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "engine/tween/TweenManager.h"
#include "leveldata/DataContainer.h"
#include "leveldata/LevelWriter.h"
#include "leveldata/Theme.h"
#include "metagame/Tillbox.h"
#include "metagame/Wallet.h"
#include "modules/pool/LSPool.h"
#include "modules/sound/LSSound.h"
#include "modules/sound/LSSoundHelper.h"
#include "modules/time/ServerTime.h"
#include "platform/Alarm.h"
#include "platform/Platform.h"
#include "platform/Profile.h"
#include "screenfw/ScreenFixture.h"
#include "screenfw/widgets/BannerAnchor.h"
#include "sdk/social/RecordingSocial.h"
#include "services/AdManager.h"
#include "engine/storage/DataFolder.h"
#include "services/FirebaseEvent.h"
#include "services/FirebaseInitializer.h"
#include "support/AdFronts.h"
#include "support/LevelData.h"
#include "support/NetTest.h"

namespace {

using engine::Preferences;
using OrvModule::LSSound::ClipInfo;
using OrvModule::LSSound::LSSound;
using OrvModule::LSSound::LSSoundHelper;
using OrvModule::TimeUtility::ServerTimeSettings;

engine::SystemTime Utc(const std::string& text) {
    return *engine::DateFormat::ParseUtc(text, "yyyy-MM-ddTHH:mm:ssZ");
}

class DirectorTest : public screen_test::ScreenTest {
  protected:
    // The order matters: the resource root and the files under it come first, because Root::Reload
    // reads the level data from there.
    DirectorTest() {
        engine::Resources::SetRoot(assets.Path());
        std::filesystem::create_directories(assets.Path() / "settings");
        for (const char* file : {"TillboxContext.json", "BoardTemplates.json", "LSPoolSetting.json"})
            std::filesystem::copy_file(std::filesystem::path(FLOE_ASSETS_DIR) / "settings" / file,
                                       assets.Path() / "settings" / file);
        std::filesystem::create_directories(assets.Path() / "text");
        for (const char* file : {"adconfig.android.json", "InterstitialZone.json"})
            std::filesystem::copy_file(std::filesystem::path(FLOE_ASSETS_DIR) / "text" / file,
                                       assets.Path() / "text" / file);
        JsonFileSystem::SetFileSystem(std::make_shared<ResourceFileSystem>());
        ContextPool::Reset();
        // The advertising id decides between the two sets, so both must exist for a test that does
        // not care which one it gets.
        for (const char* set : {"MASTER", "B"})
            support::WriteFile(assets.Path() / (std::string("Data.Root.") + set + ".bin"),
                               LevelWriter::Write(*support::MakeRoot({12})));
        Root::SetPostfix("");
        Root::Reload();
        // The reference for the time tests: an answer of 20240516060010 is ten seconds ahead of
        // it.
        env.clock->SetUtc(Utc("2024-05-16T06:00:00Z"));
        Pages({"LevelScene", "PlayScene", "LevelEditorScene"});
        Director::Reset();
    }
    // Clears static state that would reach the next test, such as an editor index that would send
    // it to the editor. The resource root is put back before the assets member goes, as members
    // are destroyed after this body.
    ~DirectorTest() override {
        Director::firstEditorIndex.reset();
        ServerTimeSettings::Reset();
        Director::Reset();
        JsonFileSystem::SetFileSystem(nullptr);
        Root::SetPostfix("");
        engine::Resources::ResetRoot();
    }

    // A reminder an earlier run left scheduled.
    static void ScheduleOldReminder() {
        Larkspire::Alarm::Reset();
        Larkspire::Alarm::Register("DailyAlarm1", "Quillmere", "old", engine::Time::LocalNow() + std::chrono::hours(5),
                                   false);
        ASSERT_EQ(Larkspire::Alarm::Entrys().size(), 1u);
    }

    // A returning player: "lastPlayed" stored on an earlier run.
    void Returning() { Preferences::SetString("lastPlayed", "2024-05-15T06:00:00Z"); }

    // The ad manager first, as the "Play" scene makes it.
    Director* Make() {
        // Some tests call Make once per case; the ad manager of the case before must be gone when
        // the next one is built.
        ads.reset();
        ads.emplace();
        auto object = engine::GameObject::Create("Director");
        director = object->AddComponent<Director>();
        return director;
    }
    // Created and started, with the first page entered.
    void Boot() {
        Make();
        Frames(40);
    }
    // Cuts each matching trace line down to its part from "page" on, so a line ending in " page
    // LevelScene null" gives "page LevelScene null". Lines without the word between blanks are
    // left out.
    std::vector<std::string> PageTrace() {
        std::vector<std::string> pages;
        for (const auto& line : trace)
            if (line.find(" page ") != std::string::npos)
                pages.push_back(line.substr(line.find(" page ") + 1));
        return pages;
    }
    // Marks the first levels of the first theme as cleared in the loaded data. Call it between
    // Make and the first frame, for the Director looks at the records when it starts; the number
    // must not exceed the theme's levels.
    void ClearCount(int cleared) {
        auto root = Root::Data();
        for (int i = 0; i < cleared; ++i) root->ThemeAt(0)->LevelAt(i)->record().Cleared = true;
    }

    support::TempDir assets{"floe-director-assets"};
    Director* director = nullptr;
    std::optional<support::AdManagerOnFakes> ads;
};

TEST_F(DirectorTest, CreationSetsTheEngineUpAndLoadsTheLevelData) {
    auto social = std::make_shared<sdk::RecordingSocial>();
    sdk::Social::Install(social);
    ScheduleOldReminder();
    Make();
    EXPECT_TRUE(Larkspire::Alarm::Entrys().empty()) << "an earlier run's reminder is cancelled";
    EXPECT_EQ(Engine().TargetFrameRate(), 60);
    EXPECT_EQ(engine::TweenManager::Capacity(), (std::pair<int, int>{3000, 1000}));
    EXPECT_EQ(analyticsService->Calls("check").size(), 1u) << "the platform starts the analytics back end once";
    EXPECT_FALSE(Root::GetPostfix().empty());
    ASSERT_TRUE(Root::Data());
    EXPECT_EQ(social->Calls(), std::vector<std::string>{"init"}) << "the activation waits for the start";
    EXPECT_TRUE(gameAnalyticsService->Events().empty());
    // Until here only creation has run. These frames start the Director, so what the recorders
    // gain from now on belongs to the start.
    Frames();
    EXPECT_EQ(social->Calls(), (std::vector<std::string>{"init", "activate"}));
    EXPECT_EQ(gameAnalyticsService->Events(), std::vector<std::string>{"initialize"}) << "started once, at the start";
}

TEST_F(DirectorTest, CreationActivatesAStartedSocialSdkAtOnce) {
    auto social = std::make_shared<sdk::RecordingSocial>();
    social->initialized = true;
    sdk::Social::Install(social);
    Make();
    EXPECT_EQ(social->Calls(), std::vector<std::string>{"activate"});
}

TEST_F(DirectorTest, CreationWarmsFiveOfEachEffectTemplate) {
    // Registered before Make, since creation is what fills the pool from these templates.
    BoardTemplates::RegisterAll();
    Make();
    for (const char* name :
         {"Crash_red", "Crash_yellow", "Crash_purple", "Crash_orange", "Crash_blue", "Crash_green",
          "Line_red", "Line_yellow", "Line_blue", "Line_green", "Line_purple", "Line_orange"})
        EXPECT_EQ(LSPool::Count(name), 5u) << name;
    EXPECT_EQ(LSPool::Count("Crash_bomb"), 0u);
}

TEST_F(DirectorTest, CreationCapsTheStripeSoundAtFourSources) {
    // The sound registry reads its clip list from the assets on first use.
    std::filesystem::copy_file(std::filesystem::path(FLOE_ASSETS_DIR) / "settings" / "LSSoundSettings.json",
                               assets.Path() / "settings" / "LSSoundSettings.json");
    Make();
    const ClipInfo* stripe = LSSound::Instance().FindClipInfoByName("special_stripe01");
    ASSERT_TRUE(stripe);
    EXPECT_EQ(stripe->maxCnt(), 4);
    // Six plays against a cap of four: the last two get no source and leave no Play event in the
    // record.
    for (int i = 0; i < 6; ++i) LSSoundHelper::Play("special_stripe01");
    EXPECT_EQ(stripe->SourceCount(), 4u);
    int played = 0;
    for (const auto& e : Engine().System<engine::AudioSystem>().record())
        if (e.kind == engine::AudioEvent::Kind::Play && e.clip == "special_stripe01") ++played;
    EXPECT_EQ(played, 4);
    // Other clips keep no cap.
    EXPECT_EQ(LSSound::Instance().FindClipInfoByName("btn_default")->maxCnt(), 0);
}

TEST_F(DirectorTest, CreationCancelsEveryNotificationAndSchedulesNone) {
    ScheduleOldReminder();
    // Cancelled before the platform starts, which may schedule its own.
    size_t leftAtPlatformStart = 99;
    // The count starts at 99, which one old reminder cannot give, so the 0 below proves both that
    // the event was raised and that the list was empty by then.
    auto token = Larkspire::Platform::InitBAAS().Subscribe([&] { leftAtPlatformStart = Larkspire::Alarm::Entrys().size(); });
    Make();
    EXPECT_EQ(leftAtPlatformStart, 0u);
    EXPECT_TRUE(Larkspire::Alarm::Entrys().empty());
    Frames(40);  // started and on its first page: still nothing scheduled until a pause
    EXPECT_TRUE(Larkspire::Alarm::Entrys().empty());
}

TEST_F(DirectorTest, DataSetByAdvertisingIdAndAStrangeStoredSetReplaced) {
    // The character d is 100 and the digits 1 and 2 are 49 and 50, so ten d's and a digit give
    // 1049 or 1050. X names neither set, so it gives way to the choice by id.
    struct Case {
        std::optional<std::string> stored;
        std::string id;  // byte sums 1049 and 1050
        std::string set;
    } cases[] = {{std::nullopt, std::string(10, 'd') + "1", "MASTER"},
                 {std::nullopt, std::string(10, 'd') + "2", "B"},
                 {"X", std::string(10, 'd') + "2", "B"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Preferences::DeleteKey("DATA_SET_KEY");
        if (c.stored) Preferences::SetString("DATA_SET_KEY", *c.stored);
        sdk::Device::SetAdvertisingIdSetting(c.id);
        Larkspire::Profile::Reset();
        Make();
        EXPECT_EQ(Preferences::GetString("DATA_SET_KEY"), c.set);
        EXPECT_EQ(Root::GetPostfix(), c.set);
        director->gameObject().SetActive(false);
    }
    sdk::Device::SetAdvertisingIdSetting(std::nullopt);
}

TEST_F(DirectorTest, FirstRunSpendsOneLifeAndPlaysTheFirstLevel) {
    Boot();
    // A new player starts with five lives, as the runs that spend none show; entering the first
    // level costs one.
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 4);
    EXPECT_EQ(PageTrace(), std::vector<std::string>{"page PlayScene [\"Level_0_0\",[false,false,false]]"});
    EXPECT_TRUE(AdManager::Instance()->Running());
    EXPECT_EQ(AdManager::Instance()->Mode(), 256);
    EXPECT_FALSE(AdManager::Instance()->UseBanner());
    EXPECT_FALSE(AdManager::Instance()->UseInterstitial());
    // Measured after the frames of the boot, so part of the advert-free time has already run off;
    // more than 299 seconds must be left.
    EXPECT_GT(AdManager::Instance()->TimeOfEndSkip(), engine::Time::realtimeSinceStartup() + 299);
    EXPECT_FALSE(BannerAnchor::BannerActive());
}

TEST_F(DirectorTest, AnEditorRunOpensTheEditorOnItsLevelWithoutSpendingALife) {
    // No earlier run is stored, so without the index this would be a first run: the index goes
    // before it, and the life is kept.
    Director::firstEditorIndex = 3;
    Boot();
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 5);
    EXPECT_EQ(PageTrace(), std::vector<std::string>{"page LevelEditorScene 3"});
}

TEST_F(DirectorTest, ReturningRunOpensTheMapWithoutSpendingALife) {
    Returning();
    Boot();
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 5);
    EXPECT_EQ(PageTrace(), std::vector<std::string>{"page LevelScene null"});
    EXPECT_EQ(AdManager::Instance()->TimeOfEndSkip(), 0.f);
}

TEST_F(DirectorTest, NoFirstLevelFallsBackToTheMap) {
    // Both sets lose their levels, whichever the id picks. Root::Reload then replaces the data the
    // constructor had already loaded.
    support::WriteFile(assets.Path() / "Data.Root.MASTER.bin", LevelWriter::Write(*support::MakeRoot({})));
    support::WriteFile(assets.Path() / "Data.Root.B.bin", LevelWriter::Write(*support::MakeRoot({})));
    Root::Reload();
    Boot();
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Director_:_the_level_data_has_no_first_level"));
    EXPECT_EQ(PageTrace(), std::vector<std::string>{"page LevelScene null"});
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("heart"), 5);
}

TEST_F(DirectorTest, BeginnerBundleMarkFromEightClearedLevels) {
    for (int cleared : {7, 8}) {
        SCOPED_TRACE(cleared);
        Preferences::DeleteKey(Director::kBeginnerBundleShowKey);
        Returning();
        Make();
        ClearCount(cleared);
        Frames();
        EXPECT_EQ(Preferences::HasKey(Director::kBeginnerBundleShowKey), cleared == 8);
        director->gameObject().SetActive(false);
    }
}

TEST_F(DirectorTest, LeftOverClearInfoIsLoggedOnceAsAnAppQuitAndForgotten) {
    Returning();
    Preferences::SetString(Director::kClearInfoLogKey,
                           "61000#000_NORMAL/001_t/1@me#0#20_0_5_15#Jewel_1_12_7#0#1500");
    Boot();
    // The clear info alone, among the store's own start-up events.
    std::vector<std::string> logged;
    // rfind with position 0 finds a text only at the very start, so the condition keeps events
    // that begin with neither prefix.
    for (const std::string& event : AnalyticsEvents())
        if (event.rfind("[\"IAPHelper_", 0) != 0 && event.rfind("[\"Tillbox_", 0) != 0) logged.push_back(event);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0],
              "[\"Clearinfo\",[\"-1\",\"61000\",\"000_NORMAL/001_t/1@me\",\"0\",\"5\",\"20_0_5_15\","
              "\"Jewel_1_12_7\",\"0\",\"application quit\",\"1500\"]]");
    EXPECT_FALSE(Preferences::HasKey(Director::kClearInfoLogKey));
}

TEST_F(DirectorTest, ClearInfoReasonsAndShortRecords) {
    // Argument 0 with a third field of 0 gives the reason "use all moves", argument 1 with a 3 an
    // empty one. The last record ends after six fields, without the 9, and logs no event.
    Director::ClearInfoLog(0, "1#s#0#m#g#0#9");
    Director::ClearInfoLog(1, "1#s#3#m#g#0#9");
    Director::ClearInfoLog(1, "1#s#3#m#g#0");
    const auto logged = AnalyticsEvents("Clearinfo");
    ASSERT_EQ(logged.size(), 2u) << "six fields: nothing";
    EXPECT_NE(logged[0].find("\"use all moves\",\"9\"]]"), std::string::npos) << logged[0];
    EXPECT_NE(logged[1].find("\"0\",\"\",\"9\"]]"), std::string::npos) << logged[1];
}

TEST_F(DirectorTest, APayerGetsNoAdvertising) {
    // Set before Boot, as the Director stops the ads while it starts. The warning is the mark of
    // that call, since the manager was not running yet.
    Larkspire::Store::Tillbox::IsRich(true);
    Boot();
    EXPECT_TRUE(Log().Contains(engine::LogType::Warning, "AdManager.Stop AdManager is not running.."));
    EXPECT_FALSE(AdManager::Instance()->Running());
    EXPECT_EQ(AdManager::Instance()->TimeOfEndSkip(), 0.f);
}

TEST_F(DirectorTest, AnniversaryBoundsAreExclusive) {
    struct Case {
        const char* now;
        bool inside;
    } cases[] = {{"2020-05-01T00:00:00Z", false},
                 {"2020-05-01T00:00:01Z", true},
                 {"2020-05-31T23:59:59Z", true},
                 {"2020-06-01T00:00:00Z", false}};
    for (const Case& c : cases) {
        env.clock->SetUtc(Utc(c.now));
        EXPECT_EQ(Director::IsAnniversaryEventTime(), c.inside) << c.now;
    }
    // The bounds are read in local time: nine hours ahead of UTC, 15:00:01 on 30 April is already
    // 00:00:01 on 1 May.
    env.clock->SetLocalOffset(std::chrono::hours(9));
    env.clock->SetUtc(Utc("2020-04-30T15:00:01Z"));  // 00:00:01 local
    EXPECT_TRUE(Director::IsAnniversaryEventTime());
}

TEST_F(DirectorTest, AdsFreeGrantStopsAdvertisingWhileTheBannerShows) {
    Returning();
    Boot();
    // The wallet's gain reaches the Director as an item change, and a gain of adsfree stops the
    // ads while the banner is active.
    BannerAnchor::BannerActive(true);
    Larkspire::Wallet::Gain("adsfree", 1);
    EXPECT_FALSE(AdManager::Instance()->Running());
    EXPECT_FALSE(BannerAnchor::BannerActive());
    AdManager::Instance()->Run(AdManagerMode::Banner);
    Larkspire::Wallet::Gain("adsfree", 1);
    EXPECT_TRUE(AdManager::Instance()->Running()) << "banner not active: nothing to stop";
    director->OnChangeItem(nullptr, 1);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Director.InventoryItem_:_Item_is_null."));
}

TEST_F(DirectorTest, PushedBundleGrantsItsShopItemOnceAndOnlyOnAGain) {
    Returning();
    Boot();
    // The bundle lists itself among its rewards. Granting them raises a gain of starterpack again,
    // which must be ignored or the grants would never end: 500 coins + 300 = 800, once.
    TillboxContext::Instance()->shopItems.push_back(
        Larkspire::ShopItem{.id = "starterpack", .rewards = {{"coin", 300}, {"starterpack", 1}}});
    Larkspire::Wallet::Gain("starterpack", 1);
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("coin"), 800) << "its own gain raises nothing more";
    Larkspire::Wallet::Use("starterpack", 1);
    EXPECT_EQ(Larkspire::Wallet::GetItemCount("coin"), 800) << "a use grants nothing";
    Larkspire::Wallet::Gain("rubybundle", 1);
    EXPECT_TRUE(Log().ContainsSubstring("[ASSERT]_Director.HandleOnChangedItem_:_no_shop_item_rubybundle"));
    // A second wallet loaded from storage sees the 800 coins, so they were written and not just
    // held in memory.
    Larkspire::WalletInstance reloaded(*TillboxContext::Instance());
    reloaded.Load();
    EXPECT_EQ(reloaded.GetItemCount("coin"), 800) << "saved";
}

TEST_F(DirectorTest, AnalyticsRelayWaitsASecondThenAtMostNineMore) {
    Returning();
    Boot();
    // Left unfinished, the check makes the relay wait its full time: nothing after 540 frames, 9
    // s, but the event is there after 660, 11 s, as 1 + 9 = 10 s lie between.
    FirebaseInitializer::SetFinishedCheckFirebase(false);
    FirebaseEvent::FireOnLogEvent("tutorial_begin");
    Frames(60 * 9);
    EXPECT_TRUE(AnalyticsEvents("tutorial_begin").empty());
    Frames(60 * 2);
    EXPECT_EQ(AnalyticsEvents("tutorial_begin"), std::vector<std::string>{"[\"tutorial_begin\",[]]"});
    FirebaseInitializer::SetFinishedCheckFirebase(true);
    // Finished but not usable: after 90 frames, 1.5 s, the first second's wait is over and the
    // event has been dropped.
    FirebaseInitializer::SetCheckAndFixedFirebase(false);
    FirebaseEvent::FireOnLogEvent("level_start");
    Frames(90);
    EXPECT_TRUE(AnalyticsEvents("level_start").empty()) << "not usable: only a debug line";
    EXPECT_FALSE(Log().ContainsSubstring("cannot be used, level_start")) << "the gateway never asked";
}

TEST_F(DirectorTest, PauseStoresTheVisitAndResumeAsksTheTimeAgain) {
    Returning();
    env.clock->SetLocalOffset(std::chrono::hours(9));
    Boot();
    // 06:00 UTC is 15:00 local here; the visit keeps the date alone, with the time set to
    // midnight.
    director->OnApplicationPause(true);
    EXPECT_EQ(Preferences::GetString("LAST_VISIT_DATE"), "05/16/2024 00:00:00");
    EXPECT_EQ(Larkspire::Alarm::Entrys().size(), 35u) << "30 daily and 5 dormancy reminders; lives full";
    // Emptied first, so the 35 after the quit cannot be those of the pause.
    Larkspire::Alarm::AllUnregister();
    director->OnApplicationQuit();
    EXPECT_EQ(Larkspire::Alarm::Entrys().size(), 35u) << "scheduled again at quit";
    EXPECT_TRUE(Preferences::HasKey("lastPlayed"));
}

// The time service on 127.0.0.1.
class DirectorTimeTest : public DirectorTest {
  protected:
    ~DirectorTimeTest() override {
        release = true;  // a held answer goes out, so the server can stop
        server.Stop();
    }
    // The server has to listen before its port goes into the settings, so call this before
    // anything asks the time. The handler runs on a server thread, so what it shares with the
    // running test must be atomic.
    void Serve(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
        server.server.Get("/api/time.php", std::move(handler));
        server.Start();
        ServerTimeSettings settings;
        settings.timeServiceBase = "http://127.0.0.1:" + std::to_string(server.port());
        settings.timeServiceTimeout = 5;
        ServerTimeSettings::Set(settings);
    }
    // Until the answer is in and its completion has run on the main thread.
    bool Asked() {
        // answered only tells that the handler ran. The client must also be idle and the main
        // queue empty before the gap can be read; the two frames after that let the waiting
        // routine finish. False means the stepping gave up.
        const bool done = support::StepUntil(Engine(), [this] {
            return answered.load() && engine::HttpClient::Instance().Active() == 0 &&
                   engine::MainThreadQueue::Pending() == 0;
        });
        Frames(2);
        return done;
    }
    std::atomic<bool> answered{false};
    std::atomic<bool> release{false};
    std::atomic<int> requests{0};
    support::HttpServer server;
};

TEST_F(DirectorTimeTest, AnswersAndFaultsTable) {
    // Against a clock at 06:00:00 the first answer is 10 s ahead. The others leave a gap of 0: a
    // text in another form, an error status even with a good body, and a year too late or too
    // early.
    struct Case {
        int status;
        const char* body;
        double gap;
    } cases[] = {
        {200, "20240516060010", 10}, {200, "2024-05-16 06:00", 0},
        {500, "20240516060010", 0},  {200, "21500516060010", 0},  // a year no service means
        {200, "19990516060010", 0},
    };
    std::atomic<int> index{0};
    Serve([&](const httplib::Request&, httplib::Response& res) {
        const Case& c = cases[index.load()];
        res.status = c.status;
        res.set_content(c.body, "text/plain");
        answered = true;
    });
    Returning();
    Make();
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        SCOPED_TRACE(cases[i].body);
        // Set before the request goes out; the handler reads index on its own thread and would
        // otherwise answer with the case before.
        index = i;
        answered = false;
        Director::Reset();
        director->StartRoutine(director->CoGetServerTime());
        ASSERT_TRUE(Asked());
        Frames(2);
        EXPECT_NEAR(Director::gapTotalSeconds, cases[i].gap, 0.5);
    }
}

TEST_F(DirectorTimeTest, OfTwoOverlappingRequestsTheLaterAnswerWins) {
    Serve([&](const httplib::Request&, httplib::Response& res) {
        // fetch_add returns the count before this request: 0 for the start's own, 1 for the held
        // one, 2 for the third.
        const int n = requests.fetch_add(1);
        // The second request (the first of the overlapping two) is held until the third has been
        // answered; bounded, so a failing test still lets the server stop.
        for (int i = 0; n == 1 && i < 10000 && !release.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        res.set_content(n == 0 ? "20240516060030" : n == 1 ? "20240516060010" : "20240516060020", "text/plain");
        answered = true;
    });
    Returning();
    Boot();
    ASSERT_TRUE(Asked()) << "the start's own request";
    EXPECT_NEAR(Director::gapTotalSeconds, 30, 1.5);
    auto first = director->StartRoutine(director->CoGetServerTime());
    // Nothing will be posted for the held request: step frames without waiting on it.
    for (int i = 0; i < 5000 && requests.load() < 2; ++i) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The held request must have reached the server before the next is sent, or the two could swap
    // their numbers n.
    ASSERT_EQ(requests.load(), 2);
    auto second = director->StartRoutine(director->CoGetServerTime());
    // The third answer arrives while the second request still waits, so the gap goes from 30 to
    // 20.
    ASSERT_TRUE(support::StepUntil(Engine(), [&] { return !second.IsRunning(); }));
    EXPECT_NEAR(Director::gapTotalSeconds, 20, 1.5);
    // Now the older request answers last, and its 10 replaces the newer 20: arrival counts, not
    // the order of asking.
    release = true;
    ASSERT_TRUE(support::StepUntil(Engine(), [&] { return !first.IsRunning(); }));
    EXPECT_NEAR(Director::gapTotalSeconds, 10, 1.5) << "the answer that came last";
}

TEST_F(DirectorTimeTest, StartAndEveryResumeAskTheTime) {
    Serve([&](const httplib::Request&, httplib::Response& res) {
        res.set_content(requests.fetch_add(1) == 0 ? "20240516060010" : "20240516060030", "text/plain");
        answered = true;
    });
    Returning();
    Boot();
    ASSERT_TRUE(Asked());
    EXPECT_NEAR(Director::gapTotalSeconds, 10, 1.5);  // the device clock ran on while booting
    // Cleared here, or Asked would be content with the answer to the start's request.
    answered = false;
    director->OnApplicationPause(true);
    Frames(5);
    EXPECT_EQ(requests.load(), 1) << "a pause asks nothing";
    director->OnApplicationPause(false);
    ASSERT_TRUE(Asked());
    Frames(2);
    EXPECT_EQ(requests.load(), 2);
    EXPECT_NEAR(Director::gapTotalSeconds, 30, 1.5);
}

TEST_F(DirectorTimeTest, AnEmptyBaseAsksNothing) {
    Returning();
    Make();
    director->StartRoutine(director->CoGetServerTime());
    // No Serve call was made, so there is no address to ask. The count is read at once, before a
    // frame could finish a request unseen.
    EXPECT_EQ(engine::HttpClient::Instance().Active(), 0);
    Frames(5);
    EXPECT_EQ(Director::gapTotalSeconds, 0);
}

}  // namespace
