/*
 * Static facade that forwards device requests to one lazily created bridge. Settings, bridge and
 * cached answers live in a single static state: Loaded fills in the settings, Ext picks the bridge
 * from them, and Reset drops all but the settings. Operations that may put another screen in front
 * first set a named recover point in Platform. The device id is kept in the preferences and so
 * outlives the process. There is no locking around the shared state.
 */
#include "platform/NativeInterface.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/Guid.h"
#include "engine/storage/Preferences.h"
#include "platform/AndroidExt.h"
#include "platform/DummyExt.h"
#include "platform/Platform.h"
#include "platform/Profile.h"

namespace Larkspire {
namespace {

// An empty or zero member means "not read yet", and the getters fill it on first use.
struct State {
    std::optional<NativeInterface::Settings> settings;
    std::shared_ptr<Native::NativeExt> bridge;
    std::string currentLocaleID;
    // The outer optional tells whether the device was asked, the inner one holds its answer. A
    // device without metrics is thus asked once, not on each call.
    std::optional<std::optional<sdk::DisplayMetrics>> displayMetrics;
    float screenDPI = 0;
};

State& Current() {
    static State state;
    return state;
}

// The reference stays good until Configure replaces the settings, so callers should not keep it.
const NativeInterface::Settings& Loaded() {
    auto& state = Current();
    if (!state.settings) state.settings = sdk::LinuxDevicePlugin::LoadSettings();
    return *state.settings;
}

// The setting is looked at when the bridge is made, so a change takes effect after a Reset, which
// Configure includes.
Native::NativeExt& Ext() {
    auto& state = Current();
    if (!state.bridge) {
        // Any value other than exactly "dummy" selects the device bridge.
        if (Loaded().bridge == "dummy")
            state.bridge = std::make_shared<Native::DummyExt>();
        else
            state.bridge = std::make_shared<Native::AndroidExt>();
    }
    return *state.bridge;
}

// ISO 639-1 codes of the languages the game tells apart, and a few common neighbours.
std::string LanguageName(std::string code) {
    // Works on the by-value copy and on ASCII letters alone, independent of the process locale:
    // "NB" becomes "nb".
    for (char& c : code)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    struct Entry {
        const char* code;
        const char* name;
    };
    static constexpr Entry kNames[] = {
        {"en", "English"},   {"sv", "Swedish"},   {"da", "Danish"},  {"nb", "Norwegian"},
        {"nn", "Norwegian"}, {"no", "Norwegian"}, {"de", "German"},  {"fr", "French"},
        {"es", "Spanish"},   {"it", "Italian"},   {"nl", "Dutch"},   {"fi", "Finnish"},
        {"ko", "Korean"},    {"ja", "Japanese"},  {"zh", "Chinese"}, {"pt", "Portuguese"}};
    // The whole code must match, so a region has to be cut off beforehand: "nb-no" is not found.
    for (const auto& e : kNames)
        if (code == e.code) return e.name;
    // An empty name means "not in the table"; each caller picks its own fallback.
    return "";
}

}  // namespace

bool NativeInterface::Init() {
    // Goes to the installed plug-in and not through Ext(), so the plug-in is started even with the
    // dummy bridge.
    return sdk::DevicePlugin::Current()->init();
}

bool NativeInterface::IsMusicPlaying() {
    return Ext().IsMusicPlaying();
}

std::string NativeInterface::GetCurrentLocaleID() {
    auto& state = Current();
    // An empty answer is not kept, so a device that learns its country later is asked again.
    if (state.currentLocaleID.empty()) state.currentLocaleID = Ext().GetCurrentLocaleID();
    return state.currentLocaleID;
}

std::string NativeInterface::GetBundleVersion() {
    return Ext().GetBundleVersion();
}

std::string NativeInterface::GetBundleIdentifier() {
    return Ext().GetBundleIdentifier();
}

engine::Vector2 NativeInterface::GetContentSize() {
    return Ext().GetContentSize();
}

engine::Vector2 NativeInterface::GetDeviceSize() {
    return Ext().GetDeviceSize();
}

bool NativeInterface::CanOpenURL(const std::string& url) {
    return Ext().CanOpenURL(url);
}

void NativeInterface::OpenURL(const std::string& url) {
    // Set before the bridge is called, because the operation may pause the app or answer inside
    // the call, and a mark set afterwards could miss both.
    Platform::SetRecoverPoint("openurl");
    Ext().OpenURL(url);
}

void NativeInterface::OpenReviewPage(const std::string& appid) {
    Platform::SetRecoverPoint("openReviewPage");
    Ext().OpenReviewPage(appid);
}

void NativeInterface::OpenStore(const std::string& appid) {
    Ext().OpenStore(appid);
}

std::string NativeInterface::StaticAdvertiserIdentifier() {
    // The stored id wins even if the device's advertising id has changed since.
    if (engine::Preferences::HasKey(kDeviceUniqueIdKey)) return engine::Preferences::GetString(kDeviceUniqueIdKey);
    std::string id = Ext().AdvertiserIdentifier();
    // The suffix tells a made-up id from one the device supplied.
    if (id == "empty") id = engine::Guid::NewV4() + "_GUID";
    engine::Preferences::SetString(kDeviceUniqueIdKey, id);
    // Saved at once: if the id were lost in a crash, the next run could make a different GUID.
    engine::Preferences::Save();
    return id;
}

std::string NativeInterface::AdvertiserIdentifier() {
    std::string id = Ext().AdvertiserIdentifier();
    // Nothing is stored here, so unlike the static id this one follows the device's present
    // answer.
    return id == "empty" ? Profile::UUID() : id;
}

void NativeInterface::SystemAlert(const std::string& title, const std::string& message,
                                  const std::string& positiveButton, const std::optional<std::string>& negativeButton,
                                  std::function<void(bool)> callback) {
    Platform::SetRecoverPoint("alert");
    // The dummy has its own alert call without arguments. Neither the texts nor the callback reach
    // it, so with that bridge the caller gets no answer.
    if (auto* dummy = dynamic_cast<Native::DummyExt*>(&Ext())) {
        dummy->SystemAlert();
        return;
    }
    // No negative button is passed on as an empty text, which the bridge shows as a single button.
    Ext().ShowAlert(title, message, positiveButton, negativeButton.value_or(""), std::move(callback));
}

void NativeInterface::ShowAlert(const std::string& title, const std::string& message,
                                const std::string& positiveButton, std::function<void(bool)> callback) {
    Platform::SetRecoverPoint("showalert");
    Ext().ShowAlert(title, message, positiveButton, "", std::move(callback));
}

void NativeInterface::ShowAlert(const std::string& title, const std::string& message,
                                const std::string& positiveButton, const std::string& negativeButton,
                                std::function<void(bool)> callback) {
    Platform::SetRecoverPoint("showalert");
    Ext().ShowAlert(title, message, positiveButton, negativeButton, std::move(callback));
}

void NativeInterface::ShowWebPage(const std::string& url) {
    Platform::SetRecoverPoint("webpage");
    Ext().ShowWebPage(url);
}

void NativeInterface::ChoosePhotoAlbum(Native::ImageCallback callback) {
    Platform::SetRecoverPoint("photoalbum");
    Ext().ChoosePhotoAlbum(std::move(callback));
}

bool NativeInterface::HasCamera() {
    return Ext().HasCamera();
}

void NativeInterface::ShowShare(const std::string& title, const std::string& message) {
    Platform::SetRecoverPoint("showshare");
    Ext().ShowShare(title, message);
}

void NativeInterface::ShowShare(const std::string& title, const std::string& message,
                                std::function<void(bool)> callback) {
    Platform::SetRecoverPoint("showshare");
    Ext().ShowShare(title, message, std::move(callback));
}

void NativeInterface::ShowShare(const std::string& title, const std::string& message, engine::TexturePtr texture,
                                std::function<void(bool)> callback) {
    Platform::SetRecoverPoint("showshare");
    Ext().ShowShare(title, message, std::move(texture), std::move(callback));
}

void NativeInterface::TakePhoto(int width, int height, const std::string& fileName, Native::TextCallback callback) {
    Platform::SetRecoverPoint("takephoto");
    Ext().TakePhoto(width, height, fileName, std::move(callback));
}

void NativeInterface::SelectAlbum(int width, int height, const std::string& fileName,
                                  Native::TextCallback callback) {
    Platform::SetRecoverPoint("selectalbum");
    Ext().SelectAlbum(width, height, fileName, std::move(callback));
}

void NativeInterface::GrantPermission(const std::string& permission, Native::IntCallback callback) {
    Ext().GrantPermission(permission, std::move(callback));
}

int NativeInterface::HasPermission(const std::string& permission) {
    return Ext().HasPermission(permission);
}

float NativeInterface::GetUsedMemoryByMegabytes() {
    // The bridge counts whole megabytes, which a float holds exactly up to 16777216.
    return static_cast<float>(Ext().GetUsedMemoryByMegabytes());
}

std::optional<sdk::DisplayMetrics> NativeInterface::DisplayMetrics() {
    auto& state = Current();
    if (!state.displayMetrics) state.displayMetrics = Ext().GetDisplayMetrics();
    return *state.displayMetrics;
}

bool NativeInterface::IsTablet() {
    auto metrics = DisplayMetrics();
    if (!metrics) return false;
    // Pixels divided by dots per inch give inches, each axis with its own density. A density of 0
    // gives infinity or NaN here, which the check below catches.
    float width = static_cast<float>(metrics->widthPixels) / metrics->xdpi;
    float height = static_cast<float>(metrics->heightPixels) / metrics->ydpi;
    // A device reporting no density gives no size: not a tablet.
    if (!std::isfinite(width) || !std::isfinite(height)) return false;
    // 1600x2560 at 320 dpi is 5 x 8 inches with a diagonal of about 9.4, a tablet; 720x1280 at 320
    // dpi is 2.25 x 4 with about 4.6, not one.
    return std::sqrt(width * width + height * height) >= 6.0f;
}

float NativeInterface::ScreenDPI() {
    auto& state = Current();
    // 0 stands for "not read", so a device answering 0 is asked again on the next call.
    if (state.screenDPI == 0) state.screenDPI = GetScreenDPI();
    return state.screenDPI;
}

float NativeInterface::GetScreenDPI() {
    // The density of the figures read once; without figures, the bridge's answer.
    if (auto metrics = DisplayMetrics()) return metrics->ydpi;
    return Ext().GetScreenDPI();
}

std::string NativeInterface::GetSystemLanguage() {
    const std::string& configured = Loaded().systemLanguage;
    if (!configured.empty()) {
        std::string name = LanguageName(configured);
        // "sv" gives "Swedish". A text missing from the table is returned as written, so the
        // setting may also hold a full name such as "Polish".
        return name.empty() ? configured : name;
    }
    const char* lang = std::getenv("LANG");
    std::string code = lang ? lang : "";
    // "pt_BR.UTF-8" is cut to "pt" and "C.UTF-8" to "C"; without a separator the whole text stays.
    code = code.substr(0, code.find_first_of("_.@"));
    // An unset LANG and the two neutral locales name no language, so they count as English and not
    // as "Unknown".
    if (code.empty() || code == "C" || code == "POSIX") return "English";
    std::string name = LanguageName(code);
    return name.empty() ? "Unknown" : name;
}

std::shared_ptr<Native::NativeExt> NativeInterface::Bridge() {
    // Called for its side effect: it creates the bridge if there is none, so the pointer returned
    // below is never null.
    Ext();
    return Current().bridge;
}

void NativeInterface::Configure(std::optional<Settings> settings) {
    Current().settings = std::move(settings);
    // Runs after the settings were replaced, because Loaded() reads them here, or loads them again
    // when none were given.
    sdk::DevicePlugin::Install(std::make_shared<sdk::LinuxDevicePlugin>(Loaded()));
    // Drops the old bridge so that the next call builds one from the new settings.
    Reset();
}

// The settings stay. A bridge that someone still holds from Bridge() lives on, but the facade no
// longer uses it.
void NativeInterface::Reset() {
    auto& state = Current();
    state.bridge.reset();
    state.currentLocaleID.clear();
    state.displayMetrics.reset();
    state.screenDPI = 0;
}

}  // namespace Larkspire
