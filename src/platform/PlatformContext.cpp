/*
 * Builds the app's identity from a settings object, works out at start whether and when the game
 * ran before, and turns pause, return and quit signals into stored times, broadcasts and a new
 * play session. The settings are applied in the constructor, so Awake can already print them in
 * its banner. The last-played time is read in Awake but written only on pause and quit. The pause
 * handler and Platform share the recover point, which decides whether leaving and returning are
 * announced to the game. A routine started in Awake feeds frame rates to Profile.
 */
#include "platform/PlatformContext.h"

#include <cmath>

#include "engine/core/Culture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/Input.h"
#include "engine/storage/Preferences.h"
#include "platform/Debugger.h"
#include "platform/NativeInterface.h"
#include "platform/Platform.h"
#include "platform/Profile.h"

namespace {

using LarkspireDebugger = Larkspire::Diagnostics::Debugger;

// The one shared slot behind Instance(). It returns a reference to the pointer, so Awake and
// OnDestroy can assign through it.
PlatformContext*& Live() {
    static PlatformContext* instance = nullptr;
    return instance;
}

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

// A stored time; absent or unreadable (an older text form) is none, with a warning for the latter.
std::optional<engine::SystemTime> ReadTime(const char* key) {
    if (!engine::Preferences::HasKey(key)) return std::nullopt;
    const std::string text = engine::Preferences::GetString(key);
    auto parsed = engine::Culture::ParseDateTime(text);
    if (!parsed)
        engine::Log::Warning(std::string("PlatformContext : \"") + key + "\" is unreadable, taken as absent");
    return parsed;
}

// An absent member leaves the default in silence; one of the wrong type leaves it too, but with a
// warning.
void ReadText(const engine::json::Json& settings, const char* member, std::string& out) {
    auto it = settings.find(member);
    if (it == settings.end()) return;
    if (it->is_string())
        out = it->get<std::string>();
    else
        engine::Log::Warning(std::string("PlatformContext : setting \"") + member + "\" is not a text");
}

}  // namespace

// These texts are also what ApplySettings matches "storeType" against, so changing one here stops
// existing settings from being recognised.
const char* PlatformContext::StoreTypeName(StoreType type) {
    switch (type) {
        case StoreType::AppleStore:
            return "AppleStore";
        case StoreType::GoogleStore:
            return "GoogleStore";
        case StoreType::Tstore:
            return "Tstore";
        case StoreType::OllehStore:
            return "OllehStore";
        case StoreType::AmazonStore:
            return "AmazonStore";
        case StoreType::BlackBerryStore:
            return "BlackBerryStore";
        case StoreType::MacAppStore:
            return "MacAppStore";
        case StoreType::MetroStore:
            return "MetroStore";
        case StoreType::WP8Store:
            return "WP8Store";
        case StoreType::FacebookStore:
            return "FacebookStore";
    }
    // Reached only by a number outside the enum; the switch has no default, so a compiler can warn
    // when a new store type is not handled.
    return "GoogleStore";
}

PlatformContext* PlatformContext::Instance() {
    return Live();
}

void PlatformContext::ApplySettings(const engine::json::Json& settings) {
    if (!settings.is_object()) return;
    ReadText(settings, "pubID", pubID);
    ReadText(settings, "appID", appID);
    ReadText(settings, "appDisplayName", appDisplayName);
    ReadText(settings, "revision", revision);
    ReadText(settings, "sharedRevision", sharedRevision);
    ReadText(settings, "storeKey", storeKey);
    if (auto it = settings.find("prePosition"); it != settings.end()) {
        // The three elements are checked together, so a bad one leaves the whole position at its
        // default, not half changed.
        if (it->is_array() && it->size() == 3 && (*it)[0].is_number() && (*it)[1].is_number() &&
            (*it)[2].is_number())
            prePosition = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
        else
            engine::Log::Warning("PlatformContext : setting \"prePosition\" is not three numbers");
    }
    if (auto it = settings.find("storeType"); it != settings.end()) {
        bool known = false;
        if (it->is_string()) {
            // Tries each enum value's name in turn, case included: "AmazonStore" matches at i = 4.
            // The loop relies on the values running from 0 to FacebookStore without gaps, so a
            // type added after it needs a new upper bound.
            for (int i = 0; i <= static_cast<int>(StoreType::FacebookStore); ++i)
                if (it->get<std::string>() == StoreTypeName(static_cast<StoreType>(i))) {
                    storeType = static_cast<StoreType>(i);
                    known = true;
                }
        }
        if (!known) engine::Log::Warning("PlatformContext : setting \"storeType\" names no store type");
    }
}

const std::string& PlatformContext::recoverPoint() const {
    return Larkspire::Platform::RecoverPoint();
}

void PlatformContext::Awake() {
    // 1.
    Live() = this;
    // 2. Only the key's presence decides the first run; an unreadable text still means played.
    isFirstRun = !engine::Preferences::HasKey(kLastPlayedKey);
    // Nothing is written back here, so a first run that ends without a pause or quit counts as the
    // first run again next time.
    lastPlayed = ReadTime(kLastPlayedKey).value_or(engine::Time::UtcNow());
    // 3.
    if (auto stored = ReadTime(kInstalledKey)) {
        installed = *stored;
    } else {
        installed = engine::Time::UtcNow();
        // Saved at once, so later runs read this same time. An unreadable stored text is replaced
        // as well.
        engine::Preferences::SetString(kInstalledKey, engine::Culture::FormatDateTime(installed));
        engine::Preferences::Save();
    }
    // 4.
    engine::Log::Info("Initialize Debugger");
    engine::Log::Info(std::string("Debugger.EnableLocalLog:") +
                      TrueFalse(LarkspireDebugger::EnableLocalLog()));
    // 5.
    std::string banner = "============================================================\n\t" + appID + " (" +
                         Larkspire::NativeInterface::GetBundleIdentifier() +
                         ") Version: " + Larkspire::NativeInterface::GetBundleVersion() + "[r" + revision +
                         "/" + sharedRevision + "]";
    // The call to Profile::ADID can create and save a UUID when the device gives no identifier, so
    // with local logging off the banner leaves that undone.
    if (LarkspireDebugger::EnableLocalLog()) banner += "\n\tADID: " + Larkspire::Profile::ADID();
    banner += "\n\tScreen - Width: " + std::to_string(engine::Screen::width()) +
              ", Height: " + std::to_string(engine::Screen::height()) +
              "\n============================================================";
    engine::Log::Info(banner);
    // 6.
    if (Larkspire::Profile::IsEchoInput()) {
        LarkspireDebugger::Log("IsEchoInput");
        // Read once per context: a later change of the user level neither starts nor stops the
        // echo.
        echoInput_ = true;
    }
    // 7.
    StartRoutine(CoSampleFrameRate());
}

void PlatformContext::Update() {
    if (!echoInput_ || !engine::Input::GetMouseButton(0)) return;
    // "Moved" covers every held frame after the first, even when the pointer stands still.
    const char* phase = engine::Input::GetMouseButtonDown(0) ? "Began" : "Moved";
    const engine::Vector2 p = engine::Input::mousePosition();
    LarkspireDebugger::Log(std::string("EI] ") + phase + " (" + engine::FormatFloat(p.x) + "," +
                           engine::FormatFloat(p.y) + ")");
}

void PlatformContext::OnDestroy() {
    // Clears the slot only if it is still this object's, so destroying an older context does not
    // hide a newer one.
    if (Live() == this) Live() = nullptr;
}

void PlatformContext::OnApplicationPause(bool pause) {
    LarkspireDebugger::Log(std::string("PlatformContext.OnApplicationPause : ") + TrueFalse(pause) +
                           " recoverPoint : " + recoverPoint());
    if (pause) {
        // Stored before the recover point is looked at, so planned trips count as play too, and
        // the time is kept if the app is ended in the background.
        StoreLastPlayed();
        // Must come before the early return below: it ties a set mark to this trip, and
        // ReleaseRecoverPoint then leaves the mark for the return to use.
        Larkspire::Platform::NoteApplicationPaused();
        if (!recoverPoint().empty()) return;
        gameObject().BroadcastMessage("OnGamePause", engine::Value(true));
        return;
    }
    if (recoverPoint().empty()) {
        Larkspire::Platform::InvokeOnEnterFromApplicationPause();
        gameObject().BroadcastMessage("OnGamePause", engine::Value(false));
    }
    // Comes after the test above, which still needs the mark; clearing it here makes the next
    // return an ordinary resume again.
    Larkspire::Platform::ClearRecoverPoint();
    // Done for planned trips as well, so time in the background does not count as play in either
    // case.
    Larkspire::Profile::UpdateSessionStartTime();
}

void PlatformContext::OnApplicationQuit() {
    LarkspireDebugger::Log("PlatformContext.OnApplicationQuit : recoverPoint : " + recoverPoint());
    StoreLastPlayed();
}

void PlatformContext::StoreLastPlayed() {
    // The lastPlayed field is left alone and keeps the value Awake gave it for the whole run.
    engine::Preferences::SetString(kLastPlayedKey, engine::Culture::FormatDateTime(engine::Time::UtcNow()));
    engine::Preferences::Save();
}

engine::Routine PlatformContext::CoSampleFrameRate() {
    while (true) {
        const int64_t frames = engine::Time::frameCount();
        const double since = engine::Time::realtimeSinceStartup();
        co_await engine::WaitRealSeconds(kFpsSamplePeriod);
        const double seconds = engine::Time::realtimeSinceStartup() - since;
        // Avoids a division by zero. The loop then takes new start values and waits again, so it
        // does not spin.
        if (seconds <= 0) continue;
        Larkspire::Profile::UpdateFPSHistory(static_cast<float>(
            std::lround(static_cast<double>(engine::Time::frameCount() - frames) / seconds)));
    }
}
