/*
 * Exercises the player profile on top of the stored preferences: install data, identity strings,
 * version changes, user level bits, frame rate history and play time totals. Profile is reached
 * through static calls, so a test that changes a stored or configured value calls Profile::Reset()
 * or Reopen() before the read that should notice it. The preferences outlive both calls, which is
 * how a test can act as a second run of the app. Time is stepped with Frames(), so expected
 * seconds follow from frame counts.
 */
#include "platform/Profile.h"

#include <gtest/gtest.h>

#include "engine/core/DateFormat.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/UrlEncoding.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/PlatformFixture.h"
#include "sdk/device/Device.h"

namespace {

using engine::LogType;
using Larkspire::Profile;

class ProfileTest : public platform_test::PlatformTest {
  protected:
    // The advertising id setting is static and outlives the test, so it is cleared here; otherwise
    // "ad-42" would still be set when the next test starts.
    ~ProfileTest() override { sdk::Device::SetAdvertisingIdSetting(std::nullopt); }
};

TEST_F(ProfileTest, InstallTimeTextIsEscapedUtc) {
    // The stored text is URL-escaped: "+" stands for a space and "%3a" for a colon, so it decodes
    // to "2024-05-06 10:11:12 GMT". The text getter hands back the escaped form, while
    // InstallTime() gives the parsed moment.
    engine::Preferences::SetString("InstallTime", "2024-05-06+10%3a11%3a12+GMT");
    EXPECT_EQ(Profile::InstallTimeStr(), "2024-05-06+10%3a11%3a12+GMT");
    EXPECT_EQ(engine::DateFormat::FormatUtc(Profile::InstallTime(), "yyyy-MM-dd HH:mm:ss"),
              "2024-05-06 10:11:12");
}

TEST_F(ProfileTest, MissingOrBrokenInstallTimeBecomesNowAndIsStored) {
    // Built with the same format and escaping the profile is expected to store. The text resolves
    // to whole seconds, so the comparison holds as long as the clock stays within one second until
    // the reads.
    std::string now = engine::UrlEncoding::Escape(
        engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss") + " GMT");
    EXPECT_EQ(Profile::InstallTimeStr(), now);
    EXPECT_EQ(engine::Preferences::GetString("InstallTime"), now);

    Profile::Reset();
    // Neither the escaping nor the year-first order matches the stored format, so parsing fails.
    // The error quotes the rejected text, and the replacement is written back over it.
    engine::Preferences::SetString("InstallTime", "06/05/2024 10:11:12");
    EXPECT_EQ(Profile::InstallTimeStr(), now);
    EXPECT_TRUE(Log().Contains(LogType::Error, "Profile.InstallTime parse Error : 06/05/2024 10:11:12"));
    EXPECT_EQ(engine::Preferences::GetString("InstallTime"), now);
}

TEST_F(ProfileTest, InstallVersionIsTheFirstBundleVersionSeen) {
    EXPECT_EQ(Profile::InstallVersion(), "1.0");
    Larkspire::NativeInterface::Settings updated;
    updated.bundleVersion = "2.0";
    // The configured version moves to 2.0 and the reset makes Profile start over, yet the "1.0"
    // stored by the first read wins. An install version must survive app updates.
    Larkspire::NativeInterface::Configure(updated);
    Profile::Reset();
    EXPECT_EQ(Profile::InstallVersion(), "1.0");
}

TEST_F(ProfileTest, AdvertisingIdFallsBackToTheUuid) {
    sdk::Device::SetAdvertisingIdSetting("ad-42");
    EXPECT_EQ(Profile::ADID(), "ad-42");
    EXPECT_EQ(engine::Preferences::GetString("DeviceUniqueId"), "ad-42") << "kept by the device facade";
    Profile::Reset();
    // Blanking the id stored by the first read is enough to reach the fallback, even though the
    // setting still holds "ad-42".
    engine::Preferences::SetString("DeviceUniqueId", "");  // a facade that answers nothing
    std::string adid = Profile::ADID();
    EXPECT_EQ(adid, Profile::UUID());
    // A hyphenated UUID has 36 characters, so the suffix starts at index 36.
    EXPECT_EQ(adid.substr(36), "_GUID");
    EXPECT_TRUE(Log().Contains(LogType::Warning, "Profile.ADID not found using UUID"));
}

// Writes the "OnAppVersionChanged" messages it receives.
class VersionListener : public engine::Component {
  public:
    // The vector is borrowed, not owned, and must be alive whenever the message arrives.
    explicit VersionListener(std::vector<std::string>* heard) : heard_(heard) {}
    // Listening starts in Awake, so the component has to be added before Profile::Init(), or a
    // version message sent there goes unheard.
    void Awake() override {
        RegisterMessage("OnAppVersionChanged",
                        [this](const engine::Value& v) { heard_->push_back(v.ToText()); });
    }

  private:
    std::vector<std::string>* heard_;
};

void BundleVersion(const std::string& version) {
    // Starts from a fresh Settings object, so everything except the version is configured with its
    // default value.
    Larkspire::NativeInterface::Settings s;
    s.bundleVersion = version;
    Larkspire::NativeInterface::Configure(s);
}

TEST_F(ProfileTest, FirstStartCreatesTheIdentityAndReportsNoVersionChange) {
    std::vector<std::string> heard;
    engine::GameObject::Create("Listener")->AddComponent<VersionListener>(&heard);
    Profile::Init();
    EXPECT_EQ(Profile::UUID().substr(36), "_GUID");
    EXPECT_EQ(engine::Preferences::GetString("UUID"), Profile::UUID()) << "stored at the first read";
    EXPECT_EQ(engine::Preferences::GetString("InstallVersion"), "1.0");
    EXPECT_EQ(engine::Preferences::GetString("CurrentVersion"), "1.0");
    EXPECT_FALSE(Profile::IsVersionChanged());
    EXPECT_TRUE(heard.empty());
    // The default level 1024 equals 4 << 8: it sets just the ad frequency field, which starts at
    // bit 8, and none of the flags.
    EXPECT_EQ(Profile::UserLv(), 1024);
    EXPECT_EQ(engine::Preferences::GetInt("Profile.userLv"), 1024);
    EXPECT_EQ(Profile::LastStageName(), "initial");
}

TEST_F(ProfileTest, AnUpgradeIsReportedOnce) {
    Profile::Init();
    // Reopen() acts as an app restart: the version stored by the first Init() remains for the
    // second one to compare against.
    Reopen();
    BundleVersion("1.1");
    std::vector<std::string> heard;
    engine::GameObject::Create("Listener")->AddComponent<VersionListener>(&heard);
    Larkspire::Diagnostics::Debugger::EnableLocalLog(true);
    Profile::Init();
    // The message carries the old version first and the new one second. Init() also moves
    // CurrentVersion forward to 1.1, while InstallVersion stays at 1.0.
    EXPECT_EQ(heard, std::vector<std::string>{"[1.0,1.1]"});
    EXPECT_TRUE(Profile::IsVersionChanged());
    EXPECT_EQ(Profile::OldVersion(), "1.0");
    EXPECT_EQ(engine::Preferences::GetString("CurrentVersion"), "1.1");
    EXPECT_EQ(engine::Preferences::GetString("InstallVersion"), "1.0");
    Reopen();
    heard.clear();
    // CurrentVersion already holds 1.1 from the run before, so this start sees no difference and
    // sends nothing.
    Profile::Init();
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(Profile::IsVersionChanged());
}

TEST_F(ProfileTest, UserLevelBitsDriveTheLocalLogAndTheSummary) {
    int raised = 0;
    auto sub = Profile::OnCompleteSetUserLv().Subscribe([&] { ++raised; });
    // 536871936 is 536870912 (1 << 29) plus 1024. The high bit turns the local log on, shown as
    // LL(True), and the 1024 part gives FQ(1).
    Profile::SetUserLv(536871936);  // bit 29 over the default
    EXPECT_TRUE(Larkspire::Diagnostics::Debugger::EnableLocalLog());
    EXPECT_TRUE(Log().Contains(LogType::Log,
                               "Profile.SetUserLv: 536871936  SU(False) LL(True) LR(False) EC(False) "
                               "AT(False) DA(False) EI(False) IW(False) FQ(1)"));
    Profile::SetUserLv(1024);
    EXPECT_FALSE(Larkspire::Diagnostics::Debugger::EnableLocalLog());
    // Zero is out of range, so the default is used and stored in its place.
    Profile::SetUserLv(0);
    EXPECT_TRUE(Log().Contains(LogType::Error, "Profile.SetUserLv out of range set to default : 0"));
    EXPECT_EQ(Profile::UserLv(), 1024);
    EXPECT_EQ(engine::Preferences::GetInt("Profile.userLv"), 1024);
    // Three calls, three events: the one whose value was replaced by the default raises the event
    // as well.
    EXPECT_EQ(raised, 3);

    const std::vector<std::pair<int, float>> frequencies = {{Profile::F_QUARTER, 0.25f},
                                                            {Profile::F_HALF, 0.5f},
                                                            {Profile::F_ONE, 1.f},
                                                            {Profile::F_TWO, 2.f},
                                                            {Profile::F_THREE, 3.f}};
    for (auto [field, expected] : frequencies) {
        // Combines one flag with each frequency field value. The cheat flag must read true and the
        // local log flag false every time, so the field may not spill into its neighbours.
        Profile::SetUserLv(Profile::ENABLE_CHEAT | (field << 8));
        EXPECT_FLOAT_EQ(Profile::AdFrequency(), expected) << field;
        EXPECT_TRUE(Profile::IsEnableCheat());
        EXPECT_FALSE(Profile::IsLogLocal());
    }
}

TEST_F(ProfileTest, FrameRateKeepsTheNewest120Samples) {
    EXPECT_EQ(Profile::FPS(), 0.f);
    // An outlier that must be gone after 120 more samples. Were it kept, the mean would be (1000 +
    // 120 * 30) / 121, about 38 instead of 30.
    Profile::UpdateFPSHistory(1000);
    for (int i = 0; i < 120; ++i) Profile::UpdateFPSHistory(30);
    EXPECT_FLOAT_EQ(Profile::FPS(), 30.f) << "the 121st sample dropped the first";
}

TEST_F(ProfileTest, ADayChangeBetweenReadsRestartsTheDaysTotal) {
    Profile::Init();
    Frames(600);  // 10 s
    EXPECT_NEAR(Profile::DailySessionTime(), 10.f, 0.05f);
    Frames(300);
    EXPECT_NEAR(Profile::DailySessionTime(), 15.f, 0.05f);
    // The date moves on while the session keeps running; the change takes effect at the next read
    // of the daily time. That read comes after 1200 frames, so it gives 20 s, and the following
    // 120 frames bring it to 22 s.
    Clock().ShiftUtc(std::chrono::hours(24));
    Frames(300);
    EXPECT_NEAR(Profile::DailySessionTime(), 20.f, 0.05f)
        << "the new day's first read answers the session's time";
    Frames(120);
    EXPECT_NEAR(Profile::DailySessionTime(), 22.f, 0.05f) << "then only later play is added";
    // No session has ended here, neither by pause nor by quit, so the count is still zero.
    EXPECT_EQ(Profile::DailySessionCount(), 0);
}

TEST_F(ProfileTest, APauseThenAQuitCountsThePlayOnce) {
    Engine().SetFixedStep(0.25);  // exact in binary, so the session texts print as they are
    Larkspire::Platform::Init();
    // 160 frames of 0.25 s make 40 s of play.
    Frames(40 * 4);
    Engine().SendApplicationPause(true);
    // The quit follows the pause with no frames between them, so it has no further play to add;
    // both totals must stay at 40 s rather than reach 80 s.
    Engine().SendApplicationQuit();
    EXPECT_NEAR(engine::Preferences::GetFloat("AccumSessionTime"), 40.f, 0.05f);
    EXPECT_NEAR(engine::Preferences::GetFloat("DailySessionTime"), 40.f, 0.05f);
    // The event log counts the pause and the quit, the analytics gateway the pause.
    EXPECT_EQ(engine::Preferences::GetInt("AccumSessionCount"), 3) << "each end of a session counts";
    EXPECT_EQ(engine::Preferences::GetInt("DailySessionCount"), 3);

    // The next run adds its own play to the totals.
    Reopen();
    Larkspire::Platform::Init();
    Frames(10 * 4);
    Engine().SendApplicationPause(true);
    EXPECT_NEAR(Profile::AccumSessionTime(), 50.f, 0.05f);
    // The three counts of the first run plus two for this pause, one from the event log and one
    // from the analytics gateway.
    EXPECT_EQ(Profile::AccumSessionCount(), 5);
    const auto sessions = EventLog("session");
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions.back()["logger"], "ZeltHelper");
    EXPECT_EQ(sessions.back()["values"][0], "10");
    // rfind with position 0 is a prefix test: v1 is this session's 10 s and v2 the 50 s total,
    // while whatever follows "v3=" is left open.
    EXPECT_EQ(sessions.back()["query"].get<std::string>().rfind("&e=session&v1=10&v2=50&v3=", 0), 0u)
        << sessions.back()["query"];
}

}  // namespace
