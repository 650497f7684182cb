/*
 * Keeps the player's profile in one in-memory State backed by the preferences: feature bits,
 * identities, version and install data, play time and recent frame rates. Init loads the level,
 * compares versions and sets the time marks, so it has to run before play time is read. Identities
 * and install data are fetched on first use and then cached. Play time is a stored total plus the
 * game time since a mark, and each store moves its mark so the same seconds are not added twice.
 * PlatformContext restarts the session on every return and supplies the frame rates.
 */
#include "platform/Profile.h"

#include <algorithm>
#include <chrono>
#include <numeric>

#include "engine/core/DateFormat.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/UrlEncoding.h"
#include "engine/core/Value.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"

namespace Larkspire {
namespace {

using LarkspireDebugger = Diagnostics::Debugger;

constexpr const char* kInstallTimeForm = "yyyy-MM-dd HH:mm:ss GMT";
constexpr const char* kUserLvKey = "Profile.userLv";
constexpr const char* kLastStageKey = "Zelt.LastStage";
constexpr const char* kAnalyticsLastStageKey = "FirebaseAnalytics.LastStage";
constexpr const char* kDailyDateKey = "DailySessionDate";
constexpr const char* kDailyTimeKey = "DailySessionTime";
constexpr const char* kDailyCountDateKey = "DailySessionCountDate";
constexpr const char* kDailyCountKey = "DailySessionCount";
constexpr const char* kAccumTimeKey = "AccumSessionTime";
constexpr const char* kAccumCountKey = "AccumSessionCount";

struct State {
    int userLv = Profile::DEFAULT_USER_LV;
    double sessionStartTime = 0;
    // Game time up to which today's stored total includes play.
    double extraDailySessionTime = 0;
    // Game time up to which the stored accumulated total includes play.
    double accumStoredUpTo = 0;
    std::string adid, vid, uuid, installVersion;
    // Needed because an empty vid is a valid answer; for adid, uuid and installVersion, empty
    // itself means not read yet.
    bool vidRead = false;
    std::optional<engine::SystemTime> installTime;
    bool isVersionChanged = false;
    std::string oldVersion, currentVersion;
    std::deque<float> fpsHistory;
};

State& S() {
    static State state;
    return state;
}

engine::Event<>& SetUserLvEvent() {
    static engine::Event<> event;
    return event;
}

// The escaped form is both what is stored and what InstallTimeStr returns; InstallTime has to
// unescape it before parsing.
std::string Text(engine::SystemTime utc) {
    return engine::UrlEncoding::Escape(engine::DateFormat::FormatUtc(utc, kInstallTimeForm));
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// With a level of 5 (binary 101), mask 4 gives true and mask 2 gives false.
bool Bit(int mask) {
    return (S().userLv & mask) != 0;
}

double Now() {
    return engine::Time::time();
}

// The date is in UTC, so the daily counters roll over at UTC midnight, not at the player's own.
std::string Today() {
    return engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd");
}

// Play after `mark` in this session: time before the session began (the background, an earlier
// session already stored) is never counted again.
float PlaySince(double mark) {
    // With the mark at 100, the session start at 160 and now at 200, this gives 40, not 100.
    return static_cast<float>(Now() - std::max(mark, S().sessionStartTime));
}

}  // namespace

void Profile::Init() {
    // The level comes first because it switches local logging, which the version check then uses.
    // With nothing stored, the level already in memory is kept and written.
    SetUserLv(engine::Preferences::GetInt(kUserLvKey, S().userLv));
    CheckCurrentVersion();
    UpdateSessionStartTime();
    UpdateExtraDailySessionTime();
    // Earlier play is already in the stored total, so counting starts from here.
    S().accumStoredUpTo = Now();
}

// Zero and negative levels are replaced by the default, which rules out the sign bit as a flag.
// The event is raised last, so its handlers find the new level and the log switch already in
// place.
void Profile::SetUserLv(int lv) {
    // 1.
    if (lv <= 0) {
        LarkspireDebugger::LogError("Profile.SetUserLv out of range set to default : " + std::to_string(lv));
        lv = DEFAULT_USER_LV;
    }
    // 2.
    S().userLv = lv;
    // Set without a Save, so it reaches the disk with the next writer that saves.
    engine::Preferences::SetInt(kUserLvKey, lv);
    // 3.
    LarkspireDebugger::EnableLocalLog(IsLogLocal());
    // 4.
    LarkspireDebugger::Log("Profile.SetUserLv: " + std::to_string(lv) + "  " + Summary());
    // 5.
    SetUserLvEvent().Raise();
}

int Profile::UserLv() {
    return S().userLv;
}
bool Profile::IsSuperUser() {
    return Bit(SUPERUSER);
}
bool Profile::IsLogLocal() {
    return Bit(LOG_LOCAL);
}
bool Profile::IsLogRemote() {
    return Bit(LOG_REMOTE);
}
bool Profile::IsEnableCheat() {
    return Bit(ENABLE_CHEAT);
}
bool Profile::IsAdTest() {
    return Bit(AD_TEST);
}
bool Profile::IsDummyAD() {
    return Bit(DUMMY_AD);
}
bool Profile::IsEchoInput() {
    return Bit(ECHO_INPUT);
}
bool Profile::IsBigMouth() {
    return Bit(BIG_MOUTH);
}
bool Profile::IsIapWhale() {
    return Bit(IAP_WHALE);
}

float Profile::AdFrequency() {
    // Bits 8 to 11 hold a number from 0 to 15: a level of 1283 shifted right by 8 is 5, and the
    // lower flags drop out.
    return GetFloat4Bit((S().userLv >> 8) & 15);
}

std::string Profile::Summary() {
    return std::string("SU(") + TrueFalse(IsSuperUser()) + ") LL(" + TrueFalse(IsLogLocal()) + ") LR(" +
           TrueFalse(IsLogRemote()) + ") EC(" + TrueFalse(IsEnableCheat()) + ") AT(" + TrueFalse(IsAdTest()) +
           ") DA(" + TrueFalse(IsDummyAD()) + ") EI(" + TrueFalse(IsEchoInput()) + ") IW(" +
           TrueFalse(IsIapWhale()) + ") FQ(" + engine::FormatFloat(AdFrequency()) + ")";
}

engine::Event<>& Profile::OnCompleteSetUserLv() {
    return SetUserLvEvent();
}

// Whichever identifier is found first is kept for the run. The UUID fallback is not stored as the
// ADID, so the next run asks the device again.
std::string Profile::ADID() {
    auto& s = S();
    if (s.adid.empty()) {
        s.adid = NativeInterface::StaticAdvertiserIdentifier();
        if (s.adid.empty()) {
            engine::Log::Warning("Profile.ADID not found using UUID");
            s.adid = UUID();
        }
    }
    return s.adid;
}

std::string Profile::VID() {
    auto& s = S();
    if (!s.vidRead) {
        // Set before the answer is known, so a device without an identifier is asked, and warned
        // about, only once a run.
        s.vidRead = true;
        s.vid = NativeInterface::VendorIdentifier();
        // The bridge answers "empty" for a device without one.
        if (s.vid == "empty") s.vid.clear();
        if (s.vid.empty()) engine::Log::Warning("Profile.VID not found");
    }
    return s.vid;
}

// Looks in memory, then in the preferences, and only then makes a new one, which is saved at once
// so that later runs give the same identifier.
std::string Profile::UUID() {
    auto& s = S();
    if (s.uuid.empty()) {
        s.uuid = engine::Preferences::GetString("UUID");
        if (s.uuid.empty()) {
            s.uuid = engine::Guid::NewV4() + "_GUID";
            engine::Preferences::SetString("UUID", s.uuid);
            engine::Preferences::Save();
        }
    }
    return s.uuid;
}

std::string Profile::InstallVersion() {
    auto& s = S();
    if (s.installVersion.empty()) {
        s.installVersion = engine::Preferences::GetString("InstallVersion");
        // With nothing stored, the running version becomes the install version; the setter fills
        // the cache returned below.
        if (s.installVersion.empty()) InstallVersion(NativeInterface::GetBundleVersion());
    }
    return s.installVersion;
}

void Profile::InstallVersion(const std::string& version) {
    S().installVersion = version;
    engine::Preferences::SetString("InstallVersion", version);
    engine::Preferences::Save();
}

bool Profile::IsVersionChanged() {
    return S().isVersionChanged;
}
const std::string& Profile::OldVersion() {
    return S().oldVersion;
}
const std::string& Profile::CurrentVersion() {
    return S().currentVersion;
}

// Without a stored "CurrentVersion" the install version stands in. On a fresh install that is the
// running version, so no change is reported.
void Profile::CheckCurrentVersion() {
    auto& s = S();
    // 1.
    s.oldVersion = engine::Preferences::HasKey("CurrentVersion")
                       ? engine::Preferences::GetString("CurrentVersion")
                       : InstallVersion();
    s.currentVersion = NativeInterface::GetBundleVersion();
    // 2.
    if (s.oldVersion != s.currentVersion) {
        LarkspireDebugger::Log("Profile.OnAppVersionChanged " + s.oldVersion + " => " + s.currentVersion);
        Platform::BroadcastMessage("OnAppVersionChanged",
                                   engine::Value::Array{s.oldVersion, s.currentVersion});
        s.isVersionChanged = true;
    }
    // 3. Saved with the next writer, or at pause and quit.
    engine::Preferences::SetString("CurrentVersion", s.currentVersion);
}

engine::SystemTime Profile::InstallTime() {
    auto& s = S();
    if (!s.installTime) {
        std::string stored = engine::Preferences::GetString("InstallTime");
        if (stored.empty()) {
            InstallTime(engine::Time::UtcNow());
        } else {
            auto plain = engine::UrlEncoding::Unescape(stored);
            // A text that cannot be unescaped and one that cannot be parsed end the same way:
            // logged as an error and replaced by the present time.
            auto parsed = plain ? engine::DateFormat::ParseUtc(*plain, kInstallTimeForm) : std::nullopt;
            if (parsed) {
                s.installTime = parsed;
            } else {
                engine::Log::Error("Profile.InstallTime parse Error : " + stored);
                InstallTime(engine::Time::UtcNow());
            }
        }
    }
    // Every path above has filled the cache, either directly or through the setter.
    return *s.installTime;
}

void Profile::InstallTime(engine::SystemTime utc) {
    S().installTime = utc;
    LarkspireDebugger::Log("Profile.InstallTime is set to " +
                           engine::DateFormat::FormatUtc(utc, kInstallTimeForm));
    engine::Preferences::SetString("InstallTime", Text(utc));
    engine::Preferences::Save();
}

std::string Profile::InstallTimeStr() {
    return Text(InstallTime());
}

int16_t Profile::DaysAfterInstall() {
    using namespace std::chrono;
    // Counts from the UTC midnight that began the install day: installed at 23:50, the player is
    // at day 1 by 00:10, after only twenty minutes.
    const auto installDay = floor<days>(InstallTime());
    return static_cast<int16_t>(duration_cast<days>(engine::Time::UtcNow() - installDay).count());
}

std::string Profile::LastStageName() {
    return engine::Preferences::GetString(kLastStageKey, "initial");
}

// Writes the name under both keys so the two stay equal; LastStageName() reads back only the
// first.
void Profile::LastStageName(const std::string& name) {
    engine::Preferences::SetString(kLastStageKey, name);
    engine::Preferences::SetString(kAnalyticsLastStageKey, name);
    engine::Preferences::Save();
}

float Profile::ElapseTime() {
    return static_cast<float>(Now() - S().sessionStartTime);
}

// Reading also stores: the total is saved and its mark moved to now, so a second read adds only
// the play in between. With 300 stored, the mark at 50, the session start at 0 and now at 80, the
// result is 330.
float Profile::DailySessionTime() {
    auto& s = S();
    const std::string today = Today();
    if (engine::Preferences::HasKey(kDailyDateKey) &&
        engine::Preferences::GetString(kDailyDateKey) == today) {
        const float total =
            engine::Preferences::HasKey(kDailyTimeKey)
                ? engine::Preferences::GetFloat(kDailyTimeKey) + PlaySince(s.extraDailySessionTime)
                : ElapseTime();
        engine::Preferences::SetFloat(kDailyTimeKey, total);
        engine::Preferences::Save();
        s.extraDailySessionTime = Now();
        return total;
    }
    // A new UTC day, or no date yet: the old total is dropped and the day starts with the whole
    // running session, including any part before midnight.
    const float elapsed = ElapseTime();
    engine::Preferences::SetString(kDailyDateKey, today);
    engine::Preferences::SetFloat(kDailyTimeKey, elapsed);
    engine::Preferences::Save();
    // The new day's total now holds this session's play up to here.
    s.extraDailySessionTime = Now();
    return elapsed;
}

void Profile::DailySessionTime(float seconds) {
    engine::Preferences::SetString(kDailyDateKey, Today());
    engine::Preferences::SetFloat(kDailyTimeKey, seconds);
    engine::Preferences::Save();
    // The given total is taken to include play up to now, so the mark moves along with it.
    S().extraDailySessionTime = Now();
}

int Profile::DailySessionCount() {
    const std::string today = Today();
    // A count from another day is not returned; the date is renewed and the count starts at 0.
    if (engine::Preferences::GetString(kDailyCountDateKey) == today)
        return engine::Preferences::GetInt(kDailyCountKey, 0);
    engine::Preferences::SetString(kDailyCountDateKey, today);
    engine::Preferences::SetInt(kDailyCountKey, 0);
    engine::Preferences::Save();
    return 0;
}

// The date is not touched here. Read the count first, then store the raised one, or on a new day
// the next read puts it back to 0.
void Profile::DailySessionCount(int count) {
    engine::Preferences::SetInt(kDailyCountKey, count);
    engine::Preferences::Save();
}

// Unlike the daily total, reading stores nothing. With 1000 stored, the mark at 20, the session
// start at 0 and now at 50, the result is 1030, and the mark stays at 20.
float Profile::AccumSessionTime() {
    return engine::Preferences::GetFloat(kAccumTimeKey, 0.f) + PlaySince(S().accumStoredUpTo);
}

void Profile::AccumSessionTime(float seconds) {
    engine::Preferences::SetFloat(kAccumTimeKey, seconds);
    engine::Preferences::Save();
    // Without moving the mark, a caller that stores what it has just read would have the same play
    // added again at the next read.
    S().accumStoredUpTo = Now();
}

int Profile::AccumSessionCount() {
    return engine::Preferences::GetInt(kAccumCountKey, 0);
}

void Profile::AccumSessionCount(int count) {
    engine::Preferences::SetInt(kAccumCountKey, count);
    engine::Preferences::Save();
}

void Profile::UpdateSessionStartTime() {
    // The two play-time marks stay where they are; PlaySince uses whichever is later, the mark or
    // this start.
    S().sessionStartTime = Now();
}

void Profile::UpdateExtraDailySessionTime() {
    S().extraDailySessionTime = Now();
}

float Profile::UsedMemory() {
    return NativeInterface::GetUsedMemoryByMegabytes();
}

void Profile::UpdateFPSHistory(float fps) {
    auto& history = S().fpsHistory;
    // The newest sample goes in at the back and the oldest leave at the front, so FPS averages the
    // latest ones.
    history.push_back(fps);
    while (history.size() > kFpsHistoryLength) history.pop_front();
}

float Profile::FPS() {
    const auto& history = S().fpsHistory;
    // No sample yet gives 0, and the division below never meets an empty list. Samples of 60 and
    // 30 give 45.
    if (history.empty()) return 0;
    return std::accumulate(history.begin(), history.end(), 0.f) / static_cast<float>(history.size());
}

void Profile::Reset() {
    // Only the memory is cleared: the preferences and the handlers of OnCompleteSetUserLv stay, so
    // cached values are read from the store again.
    S() = State{};
}

}  // namespace Larkspire
