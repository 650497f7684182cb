/*
 * Fetches values from remote_config.json in the data folder and activates them over the defaults.
 * A fetch only stages what it read: GetValue keeps giving the old values until ActivateFetched. A
 * fetch that fails leaves nothing to activate.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/storage/DataFolder.h"
#include "support/Services.h"

namespace {

class RemoteConfigTest : public support::ServicesTest {
  protected:
    void Write(const std::string& text) {
        std::filesystem::create_directories(engine::DataFolder::Path());
        std::ofstream(engine::DataFolder::Path() / "remote_config.json") << text;
    }
    sdk::TaskEnd Fetch() {
        std::optional<sdk::TaskEnd> end;
        config.FetchAsync([&](sdk::TaskEnd e) { end = e; });
        // Waits for the fetch to end, since the callback writes to a local of this function.
        config.Join();
        // Throws if the callback did not run, so a fetch without an end fails the test.
        return end.value();
    }
    sdk::LocalRemoteConfig config;
};

TEST_F(RemoteConfigTest, LocalFileIsFetchedThenActivatedOverTheDefaults) {
    config.SetDefaults({{"ApkVersion", "default local string"}, {"DataURL", "default local string"}});
    Write(R"({"ApkVersion": "1.0", "DataVersion": 7})");
    EXPECT_EQ(Fetch(), sdk::TaskEnd::Completed);
    EXPECT_EQ(config.Info().lastFetchStatus, sdk::LastFetchStatus::Success);
    EXPECT_EQ(config.GetValue("ApkVersion"), "default local string") << "not active before activation";
    EXPECT_TRUE(config.ActivateFetched());
    // The first call used up the fetched values, so nothing new is left to activate.
    EXPECT_FALSE(config.ActivateFetched());
    EXPECT_EQ(config.GetValue("ApkVersion"), "1.0");
    EXPECT_EQ(config.GetValue("DataURL"), "default local string");
    EXPECT_EQ(config.GetValue("DataVersion"), "") << "a number is skipped";
    EXPECT_TRUE(Log().ContainsSubstring("\"DataVersion\" is not a text"));
}

TEST_F(RemoteConfigTest, MissingOrBrokenFileIsAFailedFetch) {
    // The null entry must come first, while no file exists yet. The cast gives all three elements
    // one type, which the braced list needs.
    for (const char* text : {static_cast<const char*>(nullptr), "[1, 2]", "{broken"}) {
        if (text) Write(text);
        EXPECT_EQ(Fetch(), sdk::TaskEnd::Faulted);
        EXPECT_EQ(config.Info().lastFetchStatus, sdk::LastFetchStatus::Failure);
        EXPECT_EQ(config.Info().lastFetchFailureReason, sdk::FetchFailureReason::Error);
        EXPECT_FALSE(config.ActivateFetched());
    }
}

}  // namespace
