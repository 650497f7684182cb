#include "platform/Profile.h"

#include <gtest/gtest.h>

#include "engine/core/DateFormat.h"
#include "engine/core/Time.h"
#include "engine/core/UrlEncoding.h"
#include "engine/storage/Preferences.h"
#include "sdk/device/Device.h"
#include "support/Services.h"

namespace {

using engine::LogType;
using Larkspire::Profile;

class ProfileTest : public support::ServicesTest {
  protected:
    ~ProfileTest() override { sdk::Device::SetAdvertisingIdSetting(std::nullopt); }
};

TEST_F(ProfileTest, InstallTimeTextIsEscapedUtc) {
    engine::Preferences::SetString("InstallTime", "2024-05-06+10%3a11%3a12+GMT");
    EXPECT_EQ(Profile::InstallTimeStr(), "2024-05-06+10%3a11%3a12+GMT");
    EXPECT_EQ(engine::DateFormat::FormatUtc(Profile::InstallTime(), "yyyy-MM-dd HH:mm:ss"),
              "2024-05-06 10:11:12");
}

TEST_F(ProfileTest, MissingOrBrokenInstallTimeBecomesNowAndIsStored) {
    std::string now = engine::UrlEncoding::Escape(
        engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss") + " GMT");
    EXPECT_EQ(Profile::InstallTimeStr(), now);
    EXPECT_EQ(engine::Preferences::GetString("InstallTime"), now);

    Profile::Reset();
    engine::Preferences::SetString("InstallTime", "06/05/2024 10:11:12");
    EXPECT_EQ(Profile::InstallTimeStr(), now);
    EXPECT_TRUE(Log().Contains(LogType::Error, "Profile.InstallTime parse Error : 06/05/2024 10:11:12"));
    EXPECT_EQ(engine::Preferences::GetString("InstallTime"), now);
}

TEST_F(ProfileTest, InstallVersionIsTheFirstBundleVersionSeen) {
    EXPECT_EQ(Profile::InstallVersion(), "1.0");
    Larkspire::NativeInterface::Settings updated;
    updated.bundleVersion = "2.0";
    Larkspire::NativeInterface::Configure(updated);
    Profile::Reset();
    EXPECT_EQ(Profile::InstallVersion(), "1.0");
}

TEST_F(ProfileTest, AdvertisingIdFallsBackToTheUuid) {
    sdk::Device::SetAdvertisingIdSetting("ad-42");
    EXPECT_EQ(Profile::ADID(), "ad-42");
    Profile::Reset();
    sdk::Device::SetAdvertisingIdSetting("");
    std::string adid = Profile::ADID();
    EXPECT_EQ(adid, Profile::UUID());
    EXPECT_EQ(adid.substr(36), "_GUID");
    EXPECT_TRUE(Log().Contains(LogType::Warning, "Profile.ADID not found using UUID"));
}

}  // namespace
