/*
 * Passes the game's device requests to the installed plug-in and brings its answers back to the
 * main thread. A request that expects an answer stores its callback in a slot of its own, installs
 * the listener and only then starts the operation. The listener posts the answer to the main
 * thread, where a handler releases the operation's recover point, if it has one, and empties the
 * slot before calling the callback. Each kind of operation has a single slot, so two requests of
 * one kind cannot both wait for an answer.
 */
#include "platform/AndroidExt.h"

#include <SDL.h>
#include <SDL_image.h>

#include <exception>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/storage/DataFolder.h"
#include "platform/Debugger.h"
#include "platform/Platform.h"
#include "platform/TaskManager.h"

namespace Larkspire::Native {
namespace {

// Held for the call: another plug-in may be installed meanwhile.
std::shared_ptr<sdk::DevicePlugin> Plugin() {
    return sdk::DevicePlugin::Current();
}

// An answered operation has ended: its recover point must not outlive it.
void ReleaseMark(const char* name) {
    Platform::ReleaseRecoverPoint(name);
}

// The surface borrows the texture's pixels instead of copying them, so the texture must outlive
// the save. Rows are taken as tightly packed 32-bit ARGB, width * 4 bytes each. SDL's parameter is
// not const, hence the cast; freeing the surface leaves the pixels alone.
bool WritePng(const engine::Texture& texture, const std::filesystem::path& path) {
    const auto& pixels = texture.pixels();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(pixels.data()), texture.width(), texture.height(), 32, texture.width() * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    // IMG_SavePNG returns 0 on success.
    bool ok = IMG_SavePNG(surface, path.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

// Raised on the plug-in's thread; every answer goes to the main thread before it touches a slot.
class AndroidExt::Listener : public sdk::NativeInterfaceListener {
  public:
    // A weak reference, because the AndroidExt owns this listener and a strong one back would keep
    // both alive for good.
    explicit Listener(std::weak_ptr<AndroidExt> ext) : ext_(std::move(ext)) {}

    void alertButtonClicked(const std::string& label) override {
        // Captured by value: the task runs later, when the plug-in's string may be gone.
        Post([label](AndroidExt& e) { e.OnAlertButtonClicked(label); });
    }
    void alertButtonCanceled() override {
        Post([](AndroidExt& e) { e.OnAlertButtonCanceled(); });
    }
    void showShareClosed(bool isCanceled) override {
        Post([isCanceled](AndroidExt& e) { e.OnShareClosed(isCanceled); });
    }
    void takePhotoCanceled() override {
        Post([](AndroidExt& e) { e.OnTakePhotoCanceled(); });
    }
    void takePhotoSucceeded(const std::string& filePath) override {
        Post([filePath](AndroidExt& e) { e.OnTakePhotoSucceeded(filePath); });
    }
    void selectAlbumCanceled() override {
        Post([](AndroidExt& e) { e.OnSelectAlbumCanceled(); });
    }
    void selectAlbumSucceeded(const std::string& filePath) override {
        Post([filePath](AndroidExt& e) { e.OnSelectAlbumSucceeded(filePath); });
    }
    void OnPermissionGranted(int granted) override {
        Post([granted](AndroidExt& e) { e.OnPermissionGranted(granted); });
    }

  private:
    template <class F>
    void Post(F f) {
        // The task carries its own weak pointer instead of this, so it does not depend on the
        // listener still existing. An answer that arrives after the AndroidExt is gone is dropped;
        // otherwise the lock keeps the object alive while the handler runs.
        TaskManager::ExecuteOnMainThread([ext = ext_, f = std::move(f)] {
            if (auto e = ext.lock()) f(*e);
        });
    }
    std::weak_ptr<AndroidExt> ext_;
};

void AndroidExt::Listen() {
    // Made at first use and not in a constructor, since weak_from_this() gives an empty pointer
    // until a shared_ptr owns the object.
    if (!listener) listener = std::make_shared<Listener>(weak_from_this());
    // Set again for each request, as the current plug-in may not be the one that got the listener
    // last time. It must precede the operation, or a quick answer could find no listener.
    Plugin()->setListener(listener);
}

std::string AndroidExt::GetCurrentLocaleID() {
    // The first non-empty answer is kept for the object's life; an empty one is asked for again at
    // the next call.
    if (locale.empty()) locale = Plugin()->CountryCode();
    engine::Log::Info("Current Locale : " + locale);
    return locale;
}

// Returns the word "empty", not an empty string, both when the plug-in has no identifier and when
// it throws, so callers must compare with that word.
std::string AndroidExt::AdvertiserIdentifier() {
    try {
        std::string id = Plugin()->AdvertisingId();
        return id.empty() ? "empty" : id;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("AndroidExt.AdvertiserIdentifier fail : ") + e.what());
    } catch (...) {
        engine::Log::Warning("AndroidExt.AdvertiserIdentifier fail : unknown error");
    }
    return "empty";
}

std::string AndroidExt::GetBundleVersion() {
    return Plugin()->VersionName();
}

std::string AndroidExt::GetBundleIdentifier() {
    return Plugin()->PackageName();
}

engine::Vector2 AndroidExt::GetContentSize() {
    auto size = Plugin()->ContentSize();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

engine::Vector2 AndroidExt::GetDeviceSize() {
    auto size = Plugin()->GetDeviceSize();
    return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

bool AndroidExt::CanOpenURL(const std::string& url) {
    return Plugin()->CanOpenURL(url);
}

void AndroidExt::OpenURL(const std::string& url) {
    Plugin()->OpenURL(url);
}

void AndroidExt::OpenStore(const std::string& appid) {
    Plugin()->OpenStore(appid);
}

void AndroidExt::ShowAlert(const std::string& title, const std::string& message, const std::string& positive,
                           const std::string& negative, BoolCallback callback) {
    // A waiting callback means an alert is still open; the new request is dropped and its callback
    // is not called. An alert shown without a callback leaves the slot free and does not block the
    // next one.
    if (alertCallback) {
        engine::Log::Info("alertCallBack is not null!! 2nd call is ignored..");
        return;
    }
    alertCallback = std::move(callback);
    // The answer comes back as the label of the clicked button, so the positive label is kept to
    // tell yes from no.
    positiveButton = positive;
    Listen();
    Plugin()->showAlert(title, message, positive, negative);
}

void AndroidExt::ShowWebPage(const std::string&) {
    engine::Log::Error("ShowWebPage need Etcetera Module Installed");
}

void AndroidExt::ChoosePhotoAlbum(ImageCallback) {
    engine::Log::Error("ChoosePhotoAlbum need Etcetera Module Installed");
}

bool AndroidExt::HasSystemFeature(const std::string& feature) {
    bool has = Plugin()->HasSystemFeature(feature);
    engine::Log::Info("AndroidExt.hasSystemFeature for " + feature + " returned " + (has ? "True" : "False"));
    return has;
}

bool AndroidExt::HasCamera() {
    int count = Plugin()->NumberOfCameras();
    engine::Log::Info("AndroidExt.Camera.getNumberOfCameras : " + std::to_string(count));
    return count > 0;
}

// Leaves the callback slot alone: a caller of this overload learns nothing about how the share
// ended.
void AndroidExt::ShowShare(const std::string& title, const std::string& message) {
    Plugin()->showShare(title, message);
}

void AndroidExt::ShowShare(const std::string& title, const std::string& message, BoolCallback callback) {
    // A callback still waiting from an earlier share is replaced and will not be called.
    showShareCallback = std::move(callback);
    Listen();
    Plugin()->showShare(title, message);
}

void AndroidExt::ShowShare(const std::string& title, const std::string& message, engine::TexturePtr texture,
                           BoolCallback callback) {
    // The permission answer may come frames later; the share goes on from it on the main thread.
    auto self = weak_from_this();
    // When the permission is already settled, the answer runs before this call returns. Otherwise
    // the lambda's copies of the texts, texture and callback wait with it, and the weak pointer
    // ends the share if the object has gone by then.
    HasImageSharePermission(kImageSharePermission, [self, title, message, texture, callback](bool granted) {
        auto ext = self.lock();
        if (!ext) return;
        // A refused permission or a missing texture falls back to sharing the texts alone.
        if (granted && texture)
            ext->ShareImage(title, message, texture, callback);
        else
            ext->ShowShare(title, message, callback);
    });
}

// The texture must not be null; ShowShare checks it before coming here.
void AndroidExt::ShareImage(const std::string& title, const std::string& message, const engine::TexturePtr& texture,
                            BoolCallback callback) {
    std::error_code ec;
    std::filesystem::path folder = engine::DataFolder::Path();
    // A failure is not thrown and ec is not read: a folder that could not be made shows up as a
    // failed write below.
    std::filesystem::create_directories(folder, ec);
    // The name is fixed, so each image share overwrites the picture of the one before.
    std::filesystem::path path = folder / kShotFileName;
    if (!WritePng(*texture, path)) {
        // Nothing to attach: the texts still go out.
        engine::Log::Warning("AndroidExt.ShowShare : " + path.string() + " could not be written");
        ShowShare(title, message, std::move(callback));
        return;
    }
    // The send has no answer on the device, so the callback stays uncalled.
    Plugin()->SendImage(title, message, path.string());
    // No close event will come for this send, so the recover point that OnShareClosed would
    // release is released here.
    ReleaseMark("showshare");
}

void AndroidExt::TakePhoto(int width, int height, const std::string& fileName, TextCallback callback) {
    takePhotoCallback = std::move(callback);
    Listen();
    Plugin()->takePhoto(width, height, fileName);
}

void AndroidExt::SelectAlbum(int width, int height, const std::string& fileName, TextCallback callback) {
    selectAlbumCallback = std::move(callback);
    Listen();
    Plugin()->selectAlbum(width, height, fileName);
}

void AndroidExt::MakePlusOneButton(const std::string& url, int annotation, int size, int x, int y) {
    Plugin()->makePlusOneButton(url, annotation, size, x, y);
}

void AndroidExt::RemovePlusOneButton() {
    Plugin()->removePlusOneButton();
}

int AndroidExt::GetMediaVolume() {
    return Plugin()->GetMediaVolume();
}

void AndroidExt::SetMediaVolume(int volume) {
    Plugin()->SetMediaVolume(volume);
}

void AndroidExt::GrantPermission(const std::string& permission, IntCallback callback) {
    Diagnostics::Debugger::Log("AndroidExt.GrantPermission : " + permission);
    // One slot serves all permissions: a second request made before the first is answered replaces
    // its callback.
    permissionGrantedCallback = std::move(callback);
    Listen();
    Plugin()->grantPermission(permission);
}

int AndroidExt::HasPermission(const std::string& permission) {
    Diagnostics::Debugger::Log("AndroidExt.HasPermission: " + permission);
    return Plugin()->HasPermission(permission);
}

// Calls answer once the state is known: at once with true when granted or false when refused, and
// after the system's question when the state is "ask". Callers must cope with both an immediate
// and a later call.
void AndroidExt::HasImageSharePermission(const std::string& permissionKey, BoolCallback answer) {
    Diagnostics::Debugger::Log("AndroidExt.HasImageSharePermission : permissionKey - " + permissionKey);
    int code = HasPermission(permissionKey);
    if (code == sdk::DevicePlugin::kPermissionGranted) {
        answer(true);
    } else if (code == sdk::DevicePlugin::kPermissionAsk) {
        GrantPermission(permissionKey, [answer = std::move(answer)](int granted) {
            // The raw code is turned into a bool here; any code other than kPermissionGranted
            // counts as a refusal.
            answer(granted == sdk::DevicePlugin::kPermissionGranted);
        });
    } else {
        answer(false);
    }
}

int64_t AndroidExt::GetUsedMemoryByMegabytes() {
    // The plug-in's figure is passed on without conversion.
    return Plugin()->getPSS();
}

std::optional<sdk::DisplayMetrics> AndroidExt::GetDisplayMetrics() {
    return Plugin()->GetDisplayMetrics();
}

float AndroidExt::GetScreenDPI() {
    // The vertical density is preferred; the engine's value serves only when the plug-in has no
    // metrics.
    if (auto metrics = GetDisplayMetrics()) return metrics->ydpi;
    return engine::Screen::dpi();
}

void AndroidExt::OnAlertButtonClicked(const std::string& label) {
    engine::Log::Info("alertButtonClickedEvent: " + label);
    // Released before the callback check, so an alert shown without a callback gives up its
    // recover points too.
    ReleaseMark("alert");
    ReleaseMark("showalert");
    if (!alertCallback) return;
    // The slot is emptied before the call so that the callback can itself open another alert; with
    // the slot still filled, ShowAlert would ignore it.
    auto callback = std::move(alertCallback);
    // A moved-from callback is not guaranteed to be empty, so it is cleared explicitly.
    alertCallback = nullptr;
    // With "OK" as the positive label, a click on "OK" gives true and one on "Cancel" gives false.
    // If both buttons had the same text, either would give true.
    callback(label == positiveButton);
}

void AndroidExt::OnAlertButtonCanceled() {
    engine::Log::Info("alertCanceledEvent");
    ReleaseMark("alert");
    ReleaseMark("showalert");
    if (!alertCallback) return;
    auto callback = std::move(alertCallback);
    alertCallback = nullptr;
    // Dismissing the alert counts the same as the negative button.
    callback(false);
}

void AndroidExt::OnShareClosed(bool isCanceled) {
    engine::Log::Info("shareClosedEvent");
    ReleaseMark("showshare");
    if (!showShareCallback) return;
    auto callback = std::move(showShareCallback);
    showShareCallback = nullptr;
    // True means the share was cancelled, the opposite sense to the alert's true.
    callback(isCanceled);
}

void AndroidExt::OnTakePhotoSucceeded(const std::string& filePath) {
    engine::Log::Info("takePhotoSucceededEvent: " + filePath);
    ReleaseMark("takephoto");
    if (!takePhotoCallback) return;
    // Taken out of the slot first, so the callback may start another photo without its new
    // callback being cleared afterwards.
    auto callback = std::move(takePhotoCallback);
    takePhotoCallback = nullptr;
    callback(filePath);
}

void AndroidExt::OnTakePhotoCanceled() {
    engine::Log::Info("takePhotoCanceledEvent: ");
    ReleaseMark("takephoto");
}

void AndroidExt::OnSelectAlbumSucceeded(const std::string& filePath) {
    engine::Log::Info("selectAlbumSucceededEvent: " + filePath);
    ReleaseMark("selectalbum");
    if (!selectAlbumCallback) return;
    // The same order as for a photo: the slot is free before the callback runs, so it can open the
    // album again.
    auto callback = std::move(selectAlbumCallback);
    selectAlbumCallback = nullptr;
    callback(filePath);
}

void AndroidExt::OnSelectAlbumCanceled() {
    engine::Log::Info("selectAlbumCanceledEvent: ");
    ReleaseMark("selectalbum");
}

void AndroidExt::OnPermissionGranted(int granted) {
    Diagnostics::Debugger::Log("AndroidExt.PermissionRequestCallback : permissionGranted - " +
                               std::to_string(granted));
    if (!permissionGrantedCallback) return;
    // Emptied before the call, so a callback that goes on to request the next permission keeps its
    // new slot entry.
    auto callback = std::move(permissionGrantedCallback);
    permissionGrantedCallback = nullptr;
    callback(granted);
}

}  // namespace Larkspire::Native
