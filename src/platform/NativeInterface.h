#pragma once
// The device facade: what the game asks of the device. Everything goes to the device bridge
// (AndroidExt over the installed plug-in, or DummyExt with the setting "bridge": "dummy"); the
// facade keeps the country code and the display figures once read, makes the persistent device
// id, and sets a recover point before each operation that puts another screen in front of the
// game (the answer releases it again).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/NativeExt.h"
#include "sdk/device/LinuxDevicePlugin.h"

namespace Larkspire {

class NativeInterface {
  public:
    using Settings = sdk::LinuxDevicePlugin::Settings;
    static constexpr const char* kDeviceUniqueIdKey = "DeviceUniqueId";

    // The plug-in's start, which the platform's start-up runs: its answer; its errors pass on.
    static bool Init();

    static bool IsMusicPlaying();
    // Asked from the bridge while the cached value is empty.
    static std::string GetCurrentLocaleID();
    static std::string GetBundleVersion();
    static std::string GetBundleIdentifier();
    static engine::Vector2 GetContentSize();
    static engine::Vector2 GetDeviceSize();
    static bool CanOpenURL(const std::string& url);
    static void OpenURL(const std::string& url);
    static void OpenReviewPage(const std::string& appid);
    static bool IsCloudAvailable() { return false; }
    static void OpenStore(const std::string& appid);
    // The stored "DeviceUniqueId"; the first time, the advertising id (a new GUID + "_GUID" when
    // the device has none), stored and saved at once. It never changes after.
    static std::string StaticAdvertiserIdentifier();
    // The device's advertising id; the profile's UUID when the device answers "empty".
    static std::string AdvertiserIdentifier();
    static std::string VendorIdentifier() { return "empty"; }
    // One button when negativeButton is none.
    static void SystemAlert(const std::string& title, const std::string& message, const std::string& positiveButton,
                            const std::optional<std::string>& negativeButton, std::function<void(bool)> callback);
    static void ShowAlert(const std::string& title, const std::string& message, const std::string& positiveButton,
                          std::function<void(bool)> callback);
    static void ShowAlert(const std::string& title, const std::string& message, const std::string& positiveButton,
                          const std::string& negativeButton, std::function<void(bool)> callback);
    static void ShowWebPage(const std::string& url);
    static void ChoosePhotoAlbum(Native::ImageCallback callback);
    static bool HasCamera();
    static void ShowShare(const std::string& title, const std::string& message);
    // The callback gets whether the share was cancelled.
    static void ShowShare(const std::string& title, const std::string& message, std::function<void(bool)> callback);
    static void ShowShare(const std::string& title, const std::string& message, engine::TexturePtr texture,
                          std::function<void(bool)> callback);
    static void TakePhoto(int width, int height, const std::string& fileName, Native::TextCallback callback);
    static void SelectAlbum(int width, int height, const std::string& fileName, Native::TextCallback callback);
    static void GrantPermission(const std::string& permission, Native::IntCallback callback);
    // 2 granted, 1 must be asked.
    static int HasPermission(const std::string& permission);
    static float GetUsedMemoryByMegabytes();
    // The display figures, read once; none when the device gives none.
    static std::optional<sdk::DisplayMetrics> DisplayMetrics();
    // A diagonal of at least 6 inches; false without display figures.
    static bool IsTablet();
    // Read once it is not 0.
    static float ScreenDPI();
    static float GetScreenDPI();

    // The system language's English name ("English", "Swedish", "Norwegian"...): "systemLanguage"
    // of the settings, else the language part of LANG ("nb_NO.UTF-8" -> "Norwegian"), else
    // "English"; a language not in our table answers "Unknown".
    static std::string GetSystemLanguage();

    // The bridge in use (tests reach the handlers through it).
    static std::shared_ptr<Native::NativeExt> Bridge();
    // Replaces the settings and installs a desktop plug-in made from them (none: from the
    // settings file again); the cached values and the bridge start over.
    static void Configure(std::optional<Settings> settings);
    // The cached values and the bridge start over; the plug-in stays (tests install their own).
    static void Reset();
};

}  // namespace Larkspire
