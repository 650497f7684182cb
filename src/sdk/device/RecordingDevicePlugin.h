#pragma once
// A scripted device plug-in for tests: every call is recorded in order ("showAlert [...]" with
// its arguments as a JSON array), every answer is a field the test sets, and the listener calls
// come when the test raises them, from any thread (RaiseOnThread joins a thread of its own).
// Nothing answers by itself.
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sdk/device/DevicePlugin.h"

namespace sdk {

class RecordingDevicePlugin : public DevicePlugin {
  public:
    struct Script {
        bool initResult = true;
        // init() throws this text when not empty.
        std::string initError;
        // Answers of CountryCode in turn; the last one stays (none left: "").
        std::deque<std::string> countryCodes{"KR"};
        // AdvertisingId throws this text when not empty.
        std::string advertisingIdError;
        std::string advertisingId = "empty";
        std::string versionName = "1.0";
        std::string packageName = "com.larkspire.unknown";
        DevicePoint deviceSize{1080, 1920};
        DevicePoint contentSize{1080, 1920};
        bool canOpenURL = true;
        int permission = kPermissionGranted;
        int64_t pss = 0;
        int mediaVolume = 10;
        int cameras = 0;
        std::vector<std::string> systemFeatures;
        std::optional<DisplayMetrics> metrics;
    };

    RecordingDevicePlugin();
    explicit RecordingDevicePlugin(Script script) : script_(std::move(script)) {}

    // The test's hand on the answers; calls made meanwhile see the change.
    template <class F>
    void Edit(F f) {
        std::lock_guard lock(mutex_);
        f(script_);
    }
    std::vector<std::string> Calls() const;
    // The recorded calls of one method ("showAlert").
    std::vector<std::string> CallsOf(const std::string& method) const;
    void ClearCalls();

    std::shared_ptr<NativeInterfaceListener> CurrentListener() const;
    int ListenerChanges() const;
    // Raises a listener call on a thread of its own and waits for that thread; no listener: nothing.
    void RaiseOnThread(std::function<void(NativeInterfaceListener&)> call);
    // The system's memory warning, from a thread of its own, to the memory listener.
    void RaiseTrimMemory(int level, int64_t pss);

    bool init() override;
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
    int HasPermission(const std::string& permission) override;
    int64_t getPSS() override;
    void setMemoryListener(std::shared_ptr<MemoryListener> listener) override;

    std::string CountryCode() override;
    std::string AdvertisingId() override;
    std::string VersionName() override;
    std::string PackageName() override;
    DevicePoint ContentSize() override;
    bool HasSystemFeature(const std::string& feature) override;
    int NumberOfCameras() override;
    std::optional<DisplayMetrics> GetDisplayMetrics() override;
    void SendImage(const std::string& title, const std::string& message, const std::string& pngPath) override;

  private:
    void Record(const std::string& method, const std::vector<std::string>& args = {});

    mutable std::mutex mutex_;
    Script script_;
    std::vector<std::string> calls_;
    std::shared_ptr<NativeInterfaceListener> listener_;
    std::shared_ptr<MemoryListener> memoryListener_;
    int listenerChanges_ = 0;
};

}  // namespace sdk
