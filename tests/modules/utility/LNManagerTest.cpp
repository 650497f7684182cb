/*
 * Checks the planning of local notifications from a JSON asset: which days, ids and texts are
 * announced, and what is kept in the preferences. Each test writes an asset, sets the local clock
 * and calls the manager, whose register and unregister events the fixture records in `plan`. An
 * unregister event empties that list, so it holds just what was planned since the last one. The
 * asset is cached by the manager, so Reload has to follow each change to it.
 */
#include "modules/utility/LNManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>

#include "engine/core/DateFormat.h"
#include "engine/core/Resources.h"
#include "engine/core/UniformRandom.h"
#include "engine/storage/MemoryPreferences.h"
#include "engine/storage/Preferences.h"
#include "support/TempDir.h"
#include "support/TestEngine.h"

namespace {

namespace fs = std::filesystem;
namespace ut = OrvModule::Utility;

struct Planned {
    std::string id, title, text, date;
};

// Counts flushes without writing anything, so tests can check which calls save.
class CountingPreferences : public engine::MemoryPreferences {
  public:
    bool Save() override {
        ++saves;
        return true;
    }
    int saves = 0;
};

// The text is parsed as UTC with no shift. LocalNow does the conversion when the text means local
// time.
engine::SystemTime At(const char* text) {
    return *engine::DateFormat::ParseUtc(text, "yyyy-MM-dd HH:mm");
}

// A planner on its own asset, a device clock at a local time (UTC+1) and the events recorded.
class LNManager : public ::testing::Test {
  protected:
    void SetUp() override {
        // The root points into the temporary directory, where no settings file exists until Asset
        // writes one.
        engine::Resources::SetRoot(dir_ / "assets");
        auto store = std::make_unique<CountingPreferences>();
        prefs = store.get();
        engine::Preferences::Install(std::move(store));
        t.clock->SetLocalOffset(std::chrono::hours(1));
        // The subscriptions are kept in members because the handlers capture this and must stay
        // connected for the whole test.
        registered =
            ut::LNManager::OnRegister().Subscribe([this](const std::string& id, const std::string& title,
                                                         const std::string& text, engine::SystemTime date) {
                // The date is formatted without an offset, so the recorded text shows the local
                // wall time that the manager passes on, such as 18:40.
                plan.push_back({id, title, text, engine::DateFormat::FormatUtc(date, "yyyy-MM-dd HH:mm")});
            });
        // Clearing here mimics a device that drops its pending notifications, so planning twice
        // does not pile up entries.
        unregistered = ut::LNManager::OnUnregister().Subscribe([this] {
            ++unregisters;
            plan.clear();
        });
    }
    void TearDown() override {
        engine::Preferences::Install(nullptr);
        engine::Resources::ResetRoot();
        // Drops the manager's copy of the temporary asset, so that a later test does not start
        // with these messages.
        ut::LNManager::Reload();
    }
    void Asset(const std::string& json) {
        fs::create_directories(dir_ / "assets" / "settings");
        // The stream is a temporary and closes at the end of this statement, so the file is
        // complete before Reload.
        std::ofstream(dir_ / "assets" / "settings" / "LocalNotification.json") << json;
        ut::LNManager::Reload();
    }
    // Takes off the one-hour offset set in SetUp: local 12:00 is stored as 11:00 UTC.
    void LocalNow(const char* local) { t.clock->SetUtc(At(local) - std::chrono::hours(1)); }

    support::TempDir dir_{"floe-ln"};
    floe_test::TestEngine t;
    CountingPreferences* prefs = nullptr;
    std::vector<Planned> plan;
    int unregisters = 0;
    engine::Subscription registered, unregistered;
};

// "Daily" has three texts to rotate through; "Silent" has an empty list, to show that such a
// message is skipped.
const char* kAsset = R"({"messages":[
    {"key":"Daily","hour":18,"minute":40,"title":"floe","descriptions":["a","b","c"]},
    {"key":"Silent","hour":9,"minute":0,"title":"none","descriptions":[]}]})";

TEST_F(LNManager, RegisterPlansThirtyDaysFromTodayOrTomorrowWithTextsInTurn) {
    Asset(kAsset);
    EXPECT_EQ(ut::LNManager::Instance().RegisterDays(), 30);
    // Pairs of current time and first planned date. At 18:39 the 18:40 slot is still ahead and
    // today counts; at 19:00 it has passed and planning starts tomorrow.
    const std::pair<const char*, const char*> starts[] = {{"2024-03-01 12:00", "2024-03-01 18:40"},
                                                          {"2024-03-01 18:39", "2024-03-01 18:40"},
                                                          {"2024-03-01 19:00", "2024-03-02 18:40"}};
    for (auto [now, first] : starts) {
        SCOPED_TRACE(now);
        LocalNow(now);
        ut::LNManager::Instance().Register();
        EXPECT_EQ(unregisters, 1);
        // Reset by hand, so that the check above counts the events of one Register call.
        unregisters = 0;
        ASSERT_EQ(plan.size(), 30u);  // the message without texts plans nothing
        // The number in the id counts down, from 30 on the first day to 1 on the last.
        EXPECT_EQ(plan.front().id, "Daily30");
        EXPECT_EQ(plan.back().id, "Daily1");
        EXPECT_EQ(plan.front().date, first);
        EXPECT_EQ(plan[1].date.substr(11), "18:40");
        // Thirty daily entries include the first day, so the last one is 29 days later.
        EXPECT_EQ(plan.back().date,
                  engine::DateFormat::FormatUtc(At(first) + std::chrono::days(29), "yyyy-MM-dd HH:mm"));
        const std::string texts = "abc";
        size_t start = texts.find(plan[0].text);
        // With three texts the start is 0 or 1, so the first text is "a" or "b".
        ASSERT_LT(start, 2u);  // the random start is in [0, count - 1)
        for (size_t i = 0; i < plan.size(); ++i) {
            // From there the texts go round in asset order: a start of 1 gives b, c, a, b and so
            // on.
            EXPECT_EQ(plan[i].text, std::string(1, texts[(start + i) % 3]));
            EXPECT_EQ(plan[i].title, "floe");
        }
    }
    EXPECT_EQ(engine::Preferences::GetInt(ut::LNManager::kEnabledKey), 1);
    EXPECT_GE(prefs->saves, 3);
}

TEST_F(LNManager, RegisterNeverStartsOnTheLastText) {
    Asset(
        R"({"registerDays":1,"messages":[{"key":"K","hour":0,"minute":0,"title":"t","descriptions":["a","b"]}]})");
    LocalNow("2024-03-01 12:00");
    // With two texts the range [0, 1) leaves only index 0. Trying forty seeds shows that the
    // result does not hang on one lucky draw.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::UniformRandom::Seed(seed);
        ut::LNManager::Instance().Register();
        ASSERT_EQ(plan.size(), 1u);
        EXPECT_EQ(plan[0].text, "a");
        // At noon the 00:00 slot of the same day is already past, so the single entry falls on the
        // next day.
        EXPECT_EQ(plan[0].date, "2024-03-02 00:00");
    }
}

TEST_F(LNManager, RegisterInOrderGoesOnWhereTheLastCallStopped) {
    Asset(R"({"registerDays":3,"messages":[{"key":"K","hour":18,"minute":40,"title":"t",
              "descriptions":["one\\nline","\\\"q\\\" \\u00e5","tab\\there"]}]})");
    LocalNow("2024-03-01 08:00");
    engine::Preferences::SetInt(ut::LNManager::kLastPushMessageKey, 5);
    ut::LNManager::Instance().RegisterInOrder();
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[0].id, "K3");
    EXPECT_EQ(plan[0].date, "2024-03-02 18:40");  // always from tomorrow
    EXPECT_EQ(plan[0].text, "tab\there");         // 5 mod 3
    EXPECT_EQ(plan[1].text, "one\nline");
    EXPECT_EQ(plan[2].text, "\"q\" \xC3\xA5");
    // The counter goes up by one per call, not by the number of days planned: 5 becomes 6 although
    // three entries were made.
    EXPECT_EQ(engine::Preferences::GetInt(ut::LNManager::kLastPushMessageKey), 6);
    ut::LNManager::Instance().RegisterInOrder();
    EXPECT_EQ(plan[0].text, "one\nline");  // 6 mod 3
    // A stored 6 wraps to 0 instead of going on to 7.
    EXPECT_EQ(engine::Preferences::GetInt(ut::LNManager::kLastPushMessageKey), 0);
    EXPECT_EQ(engine::Preferences::GetInt(ut::LNManager::kEnabledKey), 1);
    // Any stored value wraps back to the first text, even one at the end of the int range.
    for (int32_t stored : {std::numeric_limits<int32_t>::max(), -4}) {
        engine::Preferences::SetInt(ut::LNManager::kLastPushMessageKey, stored);
        ut::LNManager::Instance().RegisterInOrder();
        EXPECT_EQ(plan.size(), 3u);
        EXPECT_EQ(engine::Preferences::GetInt(ut::LNManager::kLastPushMessageKey), stored >= 6 ? 0 : stored + 1);
    }
}

TEST_F(LNManager, IsEnabledStoresOneForAMissingKey) {
    EXPECT_TRUE(ut::LNManager::IsEnabled());
    // The default of -1 proves that the 1 was really written by the getter and is not just a
    // fallback.
    EXPECT_EQ(engine::Preferences::GetInt(ut::LNManager::kEnabledKey, -1), 1);
    EXPECT_EQ(prefs->saves, 1);
    ut::LNManager::IsEnabled(false);
    EXPECT_FALSE(ut::LNManager::IsEnabled());
    // Only the value 1 counts as enabled. Writing it straight to the preferences and reading it
    // back flushes nothing, so the count stays at 2.
    engine::Preferences::SetInt(ut::LNManager::kEnabledKey, 2);
    EXPECT_FALSE(ut::LNManager::IsEnabled());
    EXPECT_EQ(prefs->saves, 2);
}

TEST_F(LNManager, MissingOrBrokenAssetPlansNothing) {
    // No asset has been written yet, so this covers the missing file and its default of 30 days.
    ut::LNManager::Reload();
    EXPECT_EQ(ut::LNManager::Instance().RegisterDays(), 30);
    EXPECT_TRUE(ut::LNManager::Instance().Messages().empty());
    // The key is a number where a string belongs; the message is not kept.
    Asset(R"({"messages":[{"key":1}]})");
    EXPECT_TRUE(ut::LNManager::Instance().Messages().empty());
    // Register still raises the unregister event with nothing to plan, so old notifications are
    // dropped even when the asset is broken.
    ut::LNManager::Instance().Register();
    EXPECT_TRUE(plan.empty());
    EXPECT_EQ(unregisters, 1);
    ut::LNManager::Instance().Unregister();
    EXPECT_EQ(unregisters, 2);
}

}  // namespace
