/*
 * Pins down where the advertising id comes from: the setting first, then the FLOE_ADVERTISING_ID
 * environment variable, then a UUID kept in the preferences. All three are process-wide state, so
 * the fixture clears the first two around each test and installs a preferences store in a
 * temporary folder.
 */
#include "sdk/device/Device.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/core/Guid.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/SqlitePreferences.h"
#include "support/TempDir.h"

namespace {

using sdk::Device;

class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        unsetenv("FLOE_ADVERTISING_ID");
        Device::SetAdvertisingIdSetting(std::nullopt);
        engine::Preferences::Install(engine::SqlitePreferences::Open(dir / "preferences.db"));
    }
    void TearDown() override {
        unsetenv("FLOE_ADVERTISING_ID");
        Device::SetAdvertisingIdSetting(std::nullopt);
        engine::Preferences::Install(nullptr);
    }
    support::TempDir dir{"floe-device"};
};

TEST_F(DeviceTest, StoredUuidSurvivesARestart) {
    const std::string id = Device::AdvertisingId();
    EXPECT_TRUE(engine::Guid::IsV4Text(id)) << id;
    EXPECT_EQ(Device::AdvertisingId(), id);
    // Saved when made: a restart (even after a crash) finds the same id.
    engine::Preferences::Install(engine::SqlitePreferences::Open(dir / "preferences.db"));
    EXPECT_EQ(Device::AdvertisingId(), id);
}

TEST_F(DeviceTest, SettingWinsOverEnvironmentOverStore) {
    // Asking first puts an id into the store, so the last check can show that the overrides hid it
    // without replacing it.
    const std::string stored = Device::AdvertisingId();
    setenv("FLOE_ADVERTISING_ID", "from-env", 1);
    EXPECT_EQ(Device::AdvertisingId(), "from-env");
    Device::SetAdvertisingIdSetting("from-settings");
    EXPECT_EQ(Device::AdvertisingId(), "from-settings");
    Device::SetAdvertisingIdSetting(std::nullopt);
    unsetenv("FLOE_ADVERTISING_ID");
    EXPECT_EQ(Device::AdvertisingId(), stored);
}

}  // namespace
