// The advertising configuration: the order list from its resource, the zone list from the resource,
// the preference or (for the next start) the remote value, and the zone questions of the gate.
#include "services/promotion/Configuration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/DateFormat.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Resources.h"
#include "engine/storage/Preferences.h"
#include "sdk/remoteconfig/RemoteConfig.h"
#include "support/LevelData.h"
#include "support/Services.h"

namespace {

using engine::Preferences;
using Larkspire::Promotion::Configuration;
using Larkspire::Promotion::InterstitialZone;
using Outcome = sdk::RecordingRemoteConfig::Outcome;
using WHEN = InterstitialZone::WHEN;

// The two orders differ in type, key and placement form (null against a list), and the second has
// an additional key that must not get it rejected.
constexpr const char* kOrders = R"({"order": [
  {"adNetwork": "admob", "adType": "VIDEO", "placementID": null, "primaryKey": "v"},
  {"adNetwork": "admob", "adType": "BANNER", "placementID": ["p"], "primaryKey": "b", "extra": 1}
]})";
// This list and the fetched one below differ in every field, so a test can tell from the zone it
// sees which source was used. They also cover both spellings of "When": a name here, a number
// there, where 2 means OUT.
constexpr const char* kResourceZones = R"([{"Name": "resume", "When": "IN", "Interval": 120}])";
constexpr const char* kFetchedZones = R"([{"Name": "Map", "When": 2, "Interval": 30}])";

// Gives each test its own asset folder as the resource root, holding a valid order list and zone
// list, and a recording remote config whose script sets the fetch's outcome and values. Tests
// replace a resource, the script or a preference first and then call Start(), because the sources
// are read when the configuration is made.
class ConfigurationTest : public support::ServicesTest {
  protected:
    ConfigurationTest() {
        Larkspire::Diagnostics::Debugger::EnableLocalLog(true);
        std::filesystem::create_directories(assets.Path() / "text");
        engine::Resources::SetRoot(assets.Path());
        sdk::RemoteConfig::Install(remote);
        Resource("adconfig.android", kOrders);
        Resource("InterstitialZone", kResourceZones);
    }
    ~ConfigurationTest() override {
        // Waits for a fetch still under way before the remote config and the resource root it was
        // started with are taken away.
        remote->Join();
        sdk::RemoteConfig::Install(nullptr);
        engine::Resources::ResetRoot();
        Larkspire::Diagnostics::Debugger::EnableLocalLog(false);
    }

    void Resource(const std::string& name, const std::string& text) {
        support::WriteFile(assets.Path() / "text" / (name + ".json"), text);
    }
    void NoResource(const std::string& name) {
        std::filesystem::remove(assets.Path() / "text" / (name + ".json"));
    }

    // A start: the configuration made, its fetch answered and handed to the main thread.
    std::shared_ptr<Configuration> Start() {
        auto config = Configuration::GetConfig();
        // The first frame lets the fetch begin, Join() waits for its answer, and the second frame
        // runs what it handed over. Checks after Start() can therefore rely on the preference
        // being written already.
        Frames(1);
        remote->Join();
        Frames(1);
        return config;
    }
    // A missing list and an empty one both give no names; tests that need to tell them apart ask
    // zoneList.has_value().
    static std::vector<std::string> Names(const Configuration& c) {
        std::vector<std::string> names;
        if (c.zoneList)
            for (const auto& z : *c.zoneList) names.push_back(z.ToString());
        return names;
    }

    support::TempDir assets{"floe-adconfig-assets"};
    std::shared_ptr<sdk::RecordingRemoteConfig> remote = std::make_shared<sdk::RecordingRemoteConfig>();
};

// VIDEO stands before BANNER in the resource, and the positions checked here have to keep that
// order.
TEST_F(ConfigurationTest, OrdersComeInFileOrderWithTheirFourKeys) {
    auto config = Start();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->order.size(), 2u);
    EXPECT_EQ(config->order[0].adType, AdManager::AdType::VIDEO);
    EXPECT_EQ(config->order[0].primaryKey, "v");
    EXPECT_FALSE(config->order[0].placementID.has_value()) << "null stays none";
    EXPECT_EQ(config->order[1].adType, AdManager::AdType::BANNER);
    EXPECT_EQ(config->order[1].placementID, std::vector<std::string>{"p"});
    EXPECT_TRUE(Log().Contains(std::string("json: ") + kOrders));
}

TEST_F(ConfigurationTest, ThreeStartsOnOneFolder) {
    // First start: the resource's list, stored; this start's fetch is kept for the next.
    remote->script.values = {{"adconfig", kFetchedZones}};
    auto first = Start();
    EXPECT_EQ(Names(*first), std::vector<std::string>{"Zone (resume) When (IN) Interval (120)"});
    // The start first stores the resource's list and the fetch then overwrites it, while the list
    // in use stays the resource's.
    EXPECT_EQ(Preferences::GetString("InterstitialZone"), kFetchedZones)
        << "the fetched list for the next start";
    EXPECT_EQ(remote->Calls(), std::vector<std::string>{"FetchAsync"});

    // Same version: the stored list, which the last start fetched; fetched again.
    Preferences::SetString("CurrentVersion", "1.0");
    // The remote now offers the resource's list, so seeing "Map" below proves that the running
    // list came from the preference and not from this start's fetch.
    remote->script.values = {{"adconfig", kResourceZones}};
    auto second = Start();
    EXPECT_EQ(Names(*second), std::vector<std::string>{"Zone (Map) When (OUT) Interval (30)"});
    EXPECT_EQ(remote->Calls().size(), 2u);

    // A new version: the resource's list again, over what was fetched before the update.
    Preferences::SetString("InterstitialZone", kFetchedZones);
    Preferences::SetString("CurrentVersion", "0.9");
    // With a failing fetch nothing is written after the start itself, so the stored text checked
    // below is the start's own.
    remote->script.outcome = Outcome::Error;
    auto third = Start();
    EXPECT_EQ(Names(*third), std::vector<std::string>{"Zone (resume) When (IN) Interval (120)"});
    EXPECT_EQ(Preferences::GetString("InterstitialZone"), kResourceZones);
}

// Checks two log lines per outcome, one for how the fetch task ended and one for the status the
// remote config reports. They can disagree: a pending fetch still counts as a completed task.
TEST_F(ConfigurationTest, FetchOutcomes) {
    struct Case {
        Outcome outcome;
        const char* value;
        // True when the preference ends up holding the fetched list; otherwise it keeps the
        // resource's list that the start stored.
        bool stored;
        const char* taskLine;
        const char* statusLine;  // "" for none
    };
    const char* completed = "Fetch completed successfully at Configuration.FetchDataAsync";
    const char* faulted = "Fetch encountered an error at Configuration.FetchDataAsync";
    // Three successful fetches store nothing: an empty text, an empty list and broken JSON. Only a
    // value that gives at least one zone may replace the stored list.
    const Case cases[] = {
        {Outcome::Success, kFetchedZones, true, completed, "Remote data loaded and ready (last fetch time"},
        {Outcome::Success, "", false, completed, "Remote data loaded and ready (last fetch time"},
        {Outcome::Success, "[]", false, completed, "Remote data loaded and ready (last fetch time"},
        {Outcome::Success, "[{", false, completed, "Configuration JsonDeserializationException : "},
        {Outcome::Pending, kFetchedZones, false, completed, "Latest Fetch call still pending."},
        {Outcome::Throttled, kFetchedZones, false, faulted, "Fetch throttled until 05/16/2024 07:00:00"},
        {Outcome::Error, kFetchedZones, false, faulted, "Fetch failed for unknown reason"},
        {Outcome::Unknown, kFetchedZones, false, faulted, ""},
        {Outcome::Canceled, kFetchedZones, false, "Fetch canceled at Configuration.FetchDataAsync",
         "Fetch failed for unknown reason"},
        {Outcome::Faulted, kFetchedZones, false, faulted, "Fetch failed for unknown reason"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + c.taskLine);
        // Without a stored list each case starts from the resource again, so a list stored by an
        // earlier case cannot pass for this one's result.
        Preferences::DeleteKey("InterstitialZone");
        Log().Clear();
        remote->script.outcome = c.outcome;
        remote->script.values = {{"adconfig", c.value}};
        // Both times are set to the same UTC moment; the throttled case expects it in the log as
        // 05/16/2024 07:00:00, without a shift to local time.
        remote->script.throttledEndTime =
            *engine::DateFormat::ParseUtc("2024-05-16T07:00:00Z", "yyyy-MM-ddTHH:mm:ssZ");
        remote->script.fetchTime = remote->script.throttledEndTime;
        auto config = Start();
        EXPECT_EQ(Preferences::GetString("InterstitialZone"), c.stored ? kFetchedZones : kResourceZones);
        EXPECT_EQ(Names(*config).size(), 1u) << "the running list never changes";
        EXPECT_TRUE(Log().Contains(c.taskLine));
        // The unknown outcome has no status line to look for, so its check is left out.
        if (*c.statusLine) {
            EXPECT_TRUE(Log().ContainsSubstring(c.statusLine));
        }
        // An equality, so it also fails when the line appears after a fetch that did not succeed.
        EXPECT_EQ(Log().ContainsSubstring("Remote data loaded"), c.outcome == Outcome::Success)
            << "after every successful fetch, a broken value too";
    }
    // The log is cleared only at the start of a case, so it still holds the lines of the last one,
    // Faulted.
    EXPECT_TRUE(Log().Contains("Fetch encountered an error at Configuration.FetchDataAsync"));
}

TEST_F(ConfigurationTest, TheFetchWaitsForTheAnalyticsCheckAndNeedsABackEnd) {
    // While the check is unfinished the fetch has to stay back however many frames pass; once it
    // is finished, two frames are enough.
    FirebaseInitializer::SetFinishedCheckFirebase(false);
    auto config = Configuration::GetConfig();
    Frames(5);
    EXPECT_TRUE(remote->Calls().empty());
    FirebaseInitializer::SetFinishedCheckFirebase(true);
    Frames(2);
    EXPECT_EQ(remote->Calls(), std::vector<std::string>{"FetchAsync"});
    EXPECT_EQ(remote->GetValue("adconfig"), "") << "its default";

    // The first fetch must be over before the second configuration is made, so that the call count
    // below stands for the second one alone.
    remote->Join();
    FirebaseInitializer::SetCheckAndFixedFirebase(false);
    Configuration::GetConfig();
    Frames(2);
    EXPECT_EQ(remote->Calls().size(), 1u) << "no back end: no fetch";
    EXPECT_TRUE(Log().ContainsSubstring("Could not resolve all Firebase dependencies"));
}

TEST_F(ConfigurationTest, ZonesMatchByExactNameAndDirection) {
    // Covers direction by name and by number: 1 is IN and 2 is OUT. An entering question (true)
    // for "Map" passes over the OUT entry with 5 and meets 6 before 7; a leaving one (false) takes
    // 5.
    Resource("InterstitialZone", R"([{"Name": "Map", "When": "OUT", "Interval": 5},
                                      {"Name": "Map", "When": 1, "Interval": 6},
                                      {"Name": "Map", "When": "IN", "Interval": 7},
                                      {"Name": "Shop", "When": 2, "Interval": 8}])");
    auto config = Start();
    ASSERT_EQ(config->zoneList->size(), 4u);
    // Asserted first because the next line dereferences the result.
    ASSERT_NE(config->GetZoneByCondition("Map", true), nullptr);
    EXPECT_EQ(config->GetZoneByCondition("Map", true)->Interval, 6) << "the first in list order";
    EXPECT_EQ(config->GetZoneByCondition("Map", false)->Interval, 5);
    EXPECT_EQ(config->GetZoneByCondition("map", true), nullptr) << "case-sensitive";
    EXPECT_EQ(config->GetZoneByCondition("Map ", true), nullptr);
    EXPECT_EQ(config->GetZoneByCondition("Shop", true), nullptr) << "only OUT: never an entering question";
    EXPECT_TRUE(config->IsMatchCondition("Shop", false));
    EXPECT_TRUE(config->zoneList->at(0).IsStatusMatch("Map", WHEN::OUT));
}

TEST_F(ConfigurationTest, EntriesOfAnotherShapeAreSkippedWithTheirPosition) {
    // Entries 0 to 4 each break one rule: the placementID key is absent (null is allowed, absence
    // is not), primaryKey is a number, adType is in lower case, a placement is not a string, and
    // the entry is not an object. Entry 5 stays, since NONE is a valid type for an order.
    Resource("adconfig.android", R"({"order": [
      {"adNetwork": "admob", "adType": "VIDEO", "primaryKey": "v"},
      {"adNetwork": "admob", "adType": "VIDEO", "placementID": null, "primaryKey": 5},
      {"adNetwork": "admob", "adType": "video", "placementID": null, "primaryKey": "v"},
      {"adNetwork": "admob", "adType": "INTERSTITIAL", "placementID": [1], "primaryKey": "i"},
      "text",
      {"adNetwork": "admob", "adType": "NONE", "placementID": null, "primaryKey": "n"}
    ]})");
    // Zones are stricter about direction than orders are about type: both "NONE" and 0 are
    // refused. The others lack Interval, have a number as Name or a fractional Interval, which
    // leaves only "f".
    Resource("InterstitialZone", R"([{"Name": "a", "When": "NONE", "Interval": 1},
                                      {"Name": "b", "When": 0, "Interval": 1},
                                      {"Name": "c", "When": "IN"},
                                      {"Name": 4, "When": "IN", "Interval": 1},
                                      {"Name": "e", "When": "OUT", "Interval": 1.5},
                                      {"Name": "f", "When": "OUT", "Interval": 9}])");
    auto config = Start();
    ASSERT_EQ(config->order.size(), 1u);
    EXPECT_EQ(config->order[0].adType, AdManager::AdType::NONE);
    // Positions count from 0 in the source list, skipped entries included, so they lead straight
    // to the entry in the file.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Log().ContainsSubstring("AdManager.LoadFromJson order " + std::to_string(i) + " skipped"))
            << i;
    EXPECT_EQ(Names(*config), std::vector<std::string>{"Zone (f) When (OUT) Interval (9)"});
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Log().ContainsSubstring("Configuration zone " + std::to_string(i) + " skipped")) << i;
}

TEST_F(ConfigurationTest, ASyntaxErrorNamesLineAndColumnAndLeavesNoOrders) {
    Resource("adconfig.android", "{\n  \"order\": [\n    {,\n  ]\n}");
    auto config = Start();
    ASSERT_NE(config, nullptr);
    EXPECT_TRUE(config->order.empty());
    EXPECT_TRUE(Log().ContainsSubstring("AdManager.LoadFromJson JsonDeserializationException : "));
    EXPECT_TRUE(Log().ContainsSubstring(" on Line:3  Col:6"));
    EXPECT_EQ(Names(*config).size(), 1u) << "the zones and the fetch go on";
    EXPECT_EQ(remote->Calls().size(), 1u);

    // A colon is missing on the second line; the check below fixes the line but leaves the column
    // open.
    Resource("InterstitialZone", "[\n{\"Name\" \"x\"}]");
    // The start above stored its valid zone list. With the key gone, finding none afterwards shows
    // that the broken text was not stored.
    Preferences::DeleteKey("InterstitialZone");
    auto broken = Start();
    EXPECT_FALSE(broken->zoneList.has_value());
    EXPECT_TRUE(Log().ContainsSubstring(" on Line:2  Col:"));
    EXPECT_FALSE(Preferences::HasKey("InterstitialZone")) << "nothing stored";
}

TEST_F(ConfigurationTest, MissingOrEmptySources) {
    NoResource("adconfig.android");
    // Without the order resource there is no configuration at all, and no fetch is started either.
    EXPECT_EQ(Configuration::GetConfig(), nullptr);
    EXPECT_TRUE(Log().Contains(engine::LogType::Error, "adconfig not found : adconfig.android"));
    EXPECT_TRUE(remote->Calls().empty());

    Resource("adconfig.android", kOrders);
    // Both sources leave the list unset but assert different messages: empty text the "zonelist"
    // one, a parsed list without entries the "zone" one.
    for (const char* zones : {"", "[]"}) {
        SCOPED_TRACE(zones);
        Log().Clear();
        Resource("InterstitialZone", zones);
        auto config = Start();
        EXPECT_FALSE(config->zoneList.has_value());
        EXPECT_EQ(config->GetZoneByCondition("resume", true), nullptr);
        EXPECT_TRUE(Log().ContainsSubstring(
            *zones ? "[ASSERT]_Configuration.LoadZoneList_zone_is_null_or_empty!!"
                   : "[ASSERT]_Configuration.LoadZoneList_zonelist_is_null_or_empty!!"));
        EXPECT_EQ(config->Validate(), "Error: zoneList is null");
    }
    // A broken stored list (same version): none, with its error; the resource is not read.
    Preferences::SetString("CurrentVersion", "1.0");
    Preferences::SetString("InterstitialZone", "{oops");
    Resource("InterstitialZone", kResourceZones);
    auto config = Start();
    EXPECT_FALSE(config->zoneList.has_value());
    EXPECT_TRUE(Log().ContainsSubstring("Promotion.UpdateZoneListByPrefs JsonDeserializationException : "));
}

TEST_F(ConfigurationTest, ValidateAndFilter) {
    auto config = Start();
    EXPECT_EQ(config->Validate(), "success");
    // The network argument is optional: without it the filter goes by type alone.
    EXPECT_EQ(config->GetOrdersByFilter(AdManager::AdType::VIDEO)->size(), 1u);
    EXPECT_EQ(config->GetOrdersByFilter(AdManager::AdType::BANNER, "admob")->at(0).primaryKey, "b");
    EXPECT_FALSE(config->GetOrdersByFilter(AdManager::AdType::BANNER, "other").has_value())
        << "none, not empty";
    EXPECT_FALSE(config->GetOrdersByFilter(AdManager::AdType::INTERSTITIAL).has_value());

    // The steps from here on change the same configuration in turn. One order with another network
    // is enough for the error, although the first still names "admob".
    config->order[1].adNetwork = "othernet";
    EXPECT_EQ(config->Validate(), "Error: admob is not exist!");
    config->order[1].adType = AdManager::AdType::NONE;
    EXPECT_EQ(config->Validate(), "success") << "a NONE order names any network";
    // With no orders there is nothing to object to, as long as the zone list is set.
    config->order.clear();
    EXPECT_EQ(config->Validate(), "success");
}

}  // namespace
