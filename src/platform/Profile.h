#pragma once
// The user profile: who the player is to the platform's services and how they play. A user level
// set by the control center whose bits switch developer and advertising behaviours, the device's
// identifiers, when and with which app version the game was installed, whether the app version
// changed since the last start, the last stage played, and session statistics (time and count per
// day and in total) with the frame rate and memory figures that go with them.
#include <deque>
#include <optional>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"

namespace Larkspire {

class Profile {
  public:
    static constexpr int DEFAULT_USER_LV = 1024;
    static constexpr int SUPERUSER = 1073741824;
    static constexpr int LOG_LOCAL = 536870912;
    static constexpr int LOG_REMOTE = 268435456;
    static constexpr int ENABLE_CHEAT = 134217728;
    static constexpr int AD_TEST = 67108864;
    static constexpr int DUMMY_AD = 16777216;
    static constexpr int ECHO_INPUT = 8388608;
    static constexpr int BIG_MOUTH = 4194304;
    static constexpr int IAP_WHALE = 16384;
    static constexpr int AD_FREQ = 3840;
    // Values of the 4-bit advertising-frequency field, in quarters.
    static constexpr int F_QUARTER = 1;
    static constexpr int F_HALF = 2;
    static constexpr int F_ONE = 4;
    static constexpr int F_TWO = 8;
    static constexpr int F_THREE = 12;
    static constexpr size_t kFpsHistoryLength = 120;

    // Restores the stored user level, reports a changed app version and starts the session clocks.
    static void Init();

    // A level of zero or below is refused (error line) and 1024 used. Stores the level (saved by
    // the next writer), derives the debugger's local log and raises OnCompleteSetUserLv.
    static void SetUserLv(int lv);
    static int UserLv();
    static bool IsSuperUser();
    static bool IsLogLocal();
    static bool IsLogRemote();
    static bool IsEnableCheat();
    static bool IsAdTest();
    static bool IsDummyAD();
    static bool IsEchoInput();
    static bool IsBigMouth();
    static bool IsIapWhale();
    // ((userLv >> 8) & 15) quarters.
    static float AdFrequency();
    static float GetFloat4Bit(int iv) { return static_cast<float>(iv) * 0.25f; }
    // "SU(False) LL(True) LR(False) EC(False) AT(False) DA(False) EI(False) IW(False) FQ(1)".
    static std::string Summary();
    static engine::Event<>& OnCompleteSetUserLv();

    // The device facade's persistent advertising id; when it is empty, UUID (with a warning).
    static std::string ADID();
    // The device's vendor id; empty (with a warning) when there is none.
    static std::string VID();
    // The stored "UUID", else a new GUID text + "_GUID", stored and saved.
    static std::string UUID();
    // The stored "InstallVersion", else the bundle version, stored and saved.
    static std::string InstallVersion();
    static void InstallVersion(const std::string& version);
    // Set by CheckCurrentVersion.
    static bool IsVersionChanged();
    static const std::string& OldVersion();
    static const std::string& CurrentVersion();
    // Compares the bundle version with the stored "CurrentVersion", broadcasts a change as
    // "OnAppVersionChanged" [old, new] and stores the bundle version.
    static void CheckCurrentVersion();
    // The stored "InstallTime" (escaped "yyyy-MM-dd HH:mm:ss GMT"); absent, empty or unreadable
    // gives now, which is then stored.
    static engine::SystemTime InstallTime();
    static void InstallTime(engine::SystemTime utc);
    // "2024-05-06+10%3a11%3a12+GMT": the install time in UTC, URL-escaped.
    static std::string InstallTimeStr();
    // Whole days from midnight of the install's UTC date to now.
    static int16_t DaysAfterInstall();

    // "Zelt.LastStage", "initial" when absent; a write mirrors it to "FirebaseAnalytics.LastStage".
    static std::string LastStageName();
    static void LastStageName(const std::string& name);

    // Game seconds since the session began (Init, or the last return from the background).
    static float ElapseTime();
    // Today's play time (UTC date). Each of the two totals remembers up to which game time it
    // has been stored, so a read adds only play after that: a pause then a quit, or two writers
    // at one pause, count a stretch once. The first read of a new day answers ElapseTime.
    static float DailySessionTime();
    static void DailySessionTime(float seconds);
    static int DailySessionCount();
    static void DailySessionCount(int count);
    static float AccumSessionTime();
    static void AccumSessionTime(float seconds);
    static int AccumSessionCount();
    static void AccumSessionCount(int count);
    static void UpdateSessionStartTime();
    static void UpdateExtraDailySessionTime();

    // The app's memory use in megabytes.
    static float UsedMemory();
    // Keeps the newest 120 samples.
    static void UpdateFPSHistory(float fps);
    // The mean of the held samples; 0 before the first.
    static float FPS();

    // Forgets the cached values and the process-wide state (tests; the store keeps what was saved).
    static void Reset();
};

}  // namespace Larkspire
