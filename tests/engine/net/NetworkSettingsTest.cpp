/*
 * Checks how network settings are loaded from JSON and how the current settings are replaced and
 * reset. The fixture points the resource root at a temporary folder, the tests write
 * settings/Network.json there, and Load, or Current after a Reset, reads it. Root and current
 * settings are static state that outlives a test, so both are put back.
 */
#include "engine/net/NetworkSettings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "support/TempDir.h"

namespace {

class NetworkSettingsTest : public ::testing::Test {
  protected:
    NetworkSettingsTest() {
        std::filesystem::create_directories(dir / "assets" / "settings");
        engine::Resources::SetRoot(dir / "assets");
    }
    ~NetworkSettingsTest() override { engine::Resources::ResetRoot(); }
    void Write(const std::string& name, const std::string& json) {
        std::ofstream(dir / "assets" / "settings" / (name + ".json")) << json;
    }

    support::TempDir dir{"floe-netsettings"};
    engine::LogCapture log;
};

TEST_F(NetworkSettingsTest, ShippedValuesAreReadAndWrongTypesKeepTheirDefaults) {
    engine::Resources::ResetRoot();
    const auto shipped = engine::NetworkSettings::Load();
    EXPECT_EQ(shipped.caBundle, "");
    EXPECT_EQ(shipped.pinger, "auto");
    EXPECT_TRUE(shipped.networkReachable);
    EXPECT_EQ(shipped.deadlineFactor, 6);

    engine::Resources::SetRoot(dir / "assets");
    // "raw" and 0.5 have the right JSON type but are refused too, so all four members warn and
    // keep their defaults.
    Write("Network", R"({"caBundle": 7, "pinger": "raw", "networkReachable": "no", "deadlineFactor": 0.5})");
    log.Clear();
    const auto bad = engine::NetworkSettings::Load();
    EXPECT_EQ(bad.caBundle, "");
    EXPECT_EQ(bad.pinger, "auto");
    EXPECT_TRUE(bad.networkReachable);
    EXPECT_EQ(bad.deadlineFactor, 6);
    EXPECT_EQ(log.Count(engine::LogType::Warning), 4u);
    EXPECT_TRUE(log.ContainsSubstring("\"pinger\" should be"));
}

TEST_F(NetworkSettingsTest, SetValuesAreUsedUntilReset) {
    Write("Network", R"({"networkReachable": false, "pinger": "sntp"})");
    // Drops settings kept from earlier, so that Current reads the file just written.
    engine::NetworkSettings::Reset();
    EXPECT_FALSE(engine::NetworkSettings::Current().networkReachable);
    EXPECT_EQ(engine::NetworkSettings::Current().pinger, "sntp");
    engine::NetworkSettings set;
    set.caBundle = "/tmp/ca.pem";
    engine::NetworkSettings::Set(set);
    EXPECT_EQ(engine::NetworkSettings::Current().caBundle, "/tmp/ca.pem");
    // Set replaces the whole object: true is the default of the new one, not the file's false.
    EXPECT_TRUE(engine::NetworkSettings::Current().networkReachable);
    engine::NetworkSettings::Reset();
}

}  // namespace
