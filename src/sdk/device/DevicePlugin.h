#pragma once
// The maker's device plug-in as the game reaches it: the plug-in's own calls and listeners, and the
// few system queries the device bridge makes beside them (country, advertising id, package name
// and version, root view size, system features, cameras, display metrics, the image share's send).
// One plug-in is installed for the process: the desktop one (LinuxDevicePlugin) unless a test or
// the game installs another. Listener calls may come from any thread; whoever listens hands them
// to the main thread.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sdk {

struct DevicePoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevicePoint&) const = default;
};

// The screen as the system measures it; a device without such figures answers none.
struct DisplayMetrics {
    int widthPixels = 0;
    int heightPixels = 0;
    float xdpi = 0;
    float ydpi = 0;
};

// The plug-in's answers to alerts, shares, photo and album picks and permission requests.
class NativeInterfaceListener {
  public:
    virtual ~NativeInterfaceListener() = default;
    virtual void alertButtonClicked(const std::string& label) = 0;
    virtual void alertButtonCanceled() = 0;
    virtual void showShareClosed(bool isCanceled) = 0;
    virtual void takePhotoCanceled() = 0;
    virtual void takePhotoSucceeded(const std::string& filePath) = 0;
    virtual void selectAlbumCanceled() = 0;
    virtual void selectAlbumSucceeded(const std::string& filePath) = 0;
    virtual void OnPermissionGranted(int granted) = 0;
};

// The system's memory warnings, with the app's memory use in megabytes.
class MemoryListener {
  public:
    virtual ~MemoryListener() = default;
    virtual void onTrimMemory(int level, int64_t pss) = 0;
};

class DevicePlugin {
  public:
    static constexpr int kPermissionGranted = 2;
    static constexpr int kPermissionAsk = 1;

    virtual ~DevicePlugin() = default;

    // The plug-in's start; false when it could not prepare itself. May throw.
    virtual bool init() = 0;
    virtual DevicePoint GetDeviceSize() = 0;
    virtual bool CanOpenURL(const std::string& url) = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void OpenStore(const std::string& appid) = 0;
    // Each call replaces the listener; none forgets it.
    virtual void setListener(std::shared_ptr<NativeInterfaceListener> listener) = 0;
    // An empty negativeButton shows one button.
    virtual void showAlert(const std::string& title, const std::string& message,
                           const std::string& positiveButton, const std::string& negativeButton) = 0;
    virtual void showShare(const std::string& title, const std::string& message) = 0;
    virtual void takePhoto(int width, int height, const std::string& fileName) = 0;
    virtual void selectAlbum(int width, int height, const std::string& fileName) = 0;
    virtual void makePlusOneButton(const std::string& url, int annotation, int size, int x, int y) = 0;
    virtual void removePlusOneButton() = 0;
    virtual int GetMediaVolume() = 0;
    virtual void SetMediaVolume(int volume) = 0;
    virtual void grantPermission(const std::string& permission) = 0;
    // kPermissionGranted, kPermissionAsk, or another code for "not granted".
    virtual int HasPermission(const std::string& permission) = 0;
    // The app's memory use in megabytes.
    virtual int64_t getPSS() = 0;
    virtual void setMemoryListener(std::shared_ptr<MemoryListener> listener) = 0;

    // System queries beside the plug-in's calls.
    virtual std::string CountryCode() = 0;
    // Throws when no advertising id can be read.
    virtual std::string AdvertisingId() = 0;
    virtual std::string VersionName() = 0;
    virtual std::string PackageName() = 0;
    virtual DevicePoint ContentSize() = 0;
    virtual bool HasSystemFeature(const std::string& feature) = 0;
    virtual int NumberOfCameras() = 0;
    virtual std::optional<DisplayMetrics> GetDisplayMetrics() = 0;
    // Hands an image (a PNG file) with its texts to the system's share sheet.
    virtual void SendImage(const std::string& title, const std::string& message, const std::string& pngPath) = 0;

    // The installed plug-in (the desktop one from the settings until one is installed);
    // nullptr goes back to it.
    static std::shared_ptr<DevicePlugin> Current();
    static void Install(std::shared_ptr<DevicePlugin> plugin);
};

}  // namespace sdk
