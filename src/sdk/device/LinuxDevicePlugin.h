#pragma once
// The desktop's device plug-in. Identity from assets/settings/NativeInterface.json, the advertising
// id from sdk::Device, sizes from the window and the display; there are no display metrics and
// every permission is granted. An alert is the modal "SystemAlert" card (AlertCard); shares,
// photo and album picks answer "cancelled". Links are logged, and in the window an http(s) link
// goes to xdg-open (never headless, never in tests).
#include <functional>
#include <mutex>
#include <vector>

#include "sdk/device/DevicePlugin.h"

namespace sdk {

class LinuxDevicePlugin : public DevicePlugin {
  public:
    struct Settings {
        std::string countryCode = "KR";
        std::string bundleIdentifier = "com.larkspire.unknown";
        std::string bundleVersion = "1.0";
        // The device's language as the system names it ("Norwegian") or as a code ("nb"); empty:
        // taken from LANG.
        std::string systemLanguage;
        // "dummy" puts the fixed-answer bridge in front of the plug-in.
        std::string bridge;
        int cameras = 0;
        std::vector<std::string> systemFeatures;
    };
    // The settings file over these defaults; members of the wrong type keep their default.
    static Settings LoadSettings();

    // Opens a link outside the game; the desktop's hands it to xdg-open. Tests replace it.
    using LinkOpener = std::function<void(const std::string& url)>;

    explicit LinuxDevicePlugin(Settings settings = LoadSettings());

    const Settings& settings() const { return settings_; }
    void SetLinkOpener(LinkOpener opener) { opener_ = std::move(opener); }

    bool init() override { return true; }
    DevicePoint GetDeviceSize() override;
    bool CanOpenURL(const std::string& url) override;
    void OpenURL(const std::string& url) override;
    void OpenStore(const std::string& appid) override;
    void setListener(std::shared_ptr<NativeInterfaceListener> listener) override;
    void showAlert(const std::string& title, const std::string& message, const std::string& positiveButton,
                   const std::string& negativeButton) override;
    void showShare(const std::string& title, const std::string& message) override;
    void takePhoto(int width, int height, const std::string& fileName) override;
    void selectAlbum(int width, int height, const std::string& fileName) override;
    void makePlusOneButton(const std::string& url, int annotation, int size, int x, int y) override;
    void removePlusOneButton() override;
    int GetMediaVolume() override;
    void SetMediaVolume(int volume) override;
    void grantPermission(const std::string& permission) override;
    int HasPermission(const std::string&) override { return kPermissionGranted; }
    int64_t getPSS() override;
    void setMemoryListener(std::shared_ptr<MemoryListener>) override {}

    std::string CountryCode() override { return settings_.countryCode; }
    std::string AdvertisingId() override;
    std::string VersionName() override { return settings_.bundleVersion; }
    std::string PackageName() override { return settings_.bundleIdentifier; }
    DevicePoint ContentSize() override;
    bool HasSystemFeature(const std::string& feature) override;
    int NumberOfCameras() override { return settings_.cameras; }
    std::optional<DisplayMetrics> GetDisplayMetrics() override { return std::nullopt; }
    void SendImage(const std::string& title, const std::string& message, const std::string& pngPath) override;

    // The "Pss:" line of an smaps_rollup text in whole megabytes; 0 when there is none.
    static int64_t PssMegabytes(const std::string& smapsRollup);
    // Whether a link may go to the system's opener: http or https, no blanks or control bytes.
    static bool IsWebLink(const std::string& url);
    // The desktop opener: xdg-open as an argv exec (no shell), only while the game has a window.
    static void OpenWithSystem(const std::string& url);

  private:
    std::shared_ptr<NativeInterfaceListener> Listener();
    void OpenLink(const std::string& url);

    // Shared with an open alert card, which may answer after this plug-in is replaced.
    struct ListenerSlot {
        std::mutex mutex;
        std::shared_ptr<NativeInterfaceListener> listener;
    };

    Settings settings_;
    LinkOpener opener_;
    std::shared_ptr<ListenerSlot> slot_ = std::make_shared<ListenerSlot>();
    std::mutex mutex_;
    int mediaVolume_ = 10;
};

}  // namespace sdk
