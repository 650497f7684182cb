#pragma once
// The device bridge: keeps one pending callback per kind of answer (alert, text share, photo,
// album, permission), calls each once on the main thread and clears it, and reaches the device
// through the installed sdk::DevicePlugin.
//
// One listener handles every kind of answer, so a share or photo request never leaves an alert's
// slot waiting on a listener that was replaced. A second alert while one is open is still dropped.
// The image share's permission answer continues the share on the main thread: nothing waits.
#include <memory>
#include <optional>

#include "platform/NativeExt.h"

namespace Larkspire::Native {

class AndroidExt : public NativeExt, public std::enable_shared_from_this<AndroidExt> {
  public:
    // The permission an image share needs.
    static constexpr const char* kImageSharePermission = "android.permission.WRITE_EXTERNAL_STORAGE";
    // The image share's file in the data folder.
    static constexpr const char* kShotFileName = "shot.png";

    bool IsMusicPlaying() override { return false; }
    std::string GetCurrentLocaleID() override;
    std::string AdvertiserIdentifier() override;
    std::string VendorIdentifier() override { return "empty"; }
    std::string GetBundleVersion() override;
    std::string GetBundleIdentifier() override;
    engine::Vector2 GetContentSize() override;
    engine::Vector2 GetDeviceSize() override;
    bool CanOpenURL(const std::string& url) override;
    void OpenURL(const std::string& url) override;
    void OpenStore(const std::string& appid) override;
    void OpenReviewPage(const std::string& appid) override { OpenStore(appid); }
    bool IsCloudAvailable() override { return false; }
    void ShowAlert(const std::string& title, const std::string& message, const std::string& positiveButton,
                   const std::string& negativeButton, BoolCallback callback) override;
    void ShowWebPage(const std::string& url) override;
    void ChoosePhotoAlbum(ImageCallback callback) override;
    bool HasSystemFeature(const std::string& feature);
    bool HasCamera() override;
    void ShowShare(const std::string& title, const std::string& message) override;
    void ShowShare(const std::string& title, const std::string& message, BoolCallback callback) override;
    void ShowShare(const std::string& title, const std::string& message, engine::TexturePtr texture,
                   BoolCallback callback) override;
    void TakePhoto(int width, int height, const std::string& fileName, TextCallback callback) override;
    void SelectAlbum(int width, int height, const std::string& fileName, TextCallback callback) override;
    void MakePlusOneButton(const std::string& url, int annotation, int size, int x, int y);
    void RemovePlusOneButton();
    int GetMediaVolume();
    void SetMediaVolume(int volume);
    void GrantPermission(const std::string& permission, IntCallback callback) override;
    int HasPermission(const std::string& permission) override;
    // Answers true at once when granted, false at once when neither granted nor to be asked;
    // when it must be asked, the answer comes later through the callback on the main thread.
    void HasImageSharePermission(const std::string& permissionKey, BoolCallback answer);
    int64_t GetUsedMemoryByMegabytes() override;
    std::optional<sdk::DisplayMetrics> GetDisplayMetrics() override;
    float GetScreenDPI() override;

    // The answers, on the main thread (the listener hands them over).
    void OnAlertButtonClicked(const std::string& label);
    void OnAlertButtonCanceled();
    void OnShareClosed(bool isCanceled);
    void OnTakePhotoSucceeded(const std::string& filePath);
    void OnTakePhotoCanceled();
    void OnSelectAlbumSucceeded(const std::string& filePath);
    void OnSelectAlbumCanceled();
    void OnPermissionGranted(int granted);

  private:
    class Listener;
    // The one listener, handed to the plug-in before each request that has an answer.
    void Listen();
    void ShareImage(const std::string& title, const std::string& message, const engine::TexturePtr& texture,
                    BoolCallback callback);

    BoolCallback alertCallback;
    BoolCallback showShareCallback;
    TextCallback takePhotoCallback;
    TextCallback selectAlbumCallback;
    IntCallback permissionGrantedCallback;
    std::string positiveButton;
    std::string locale;
    std::shared_ptr<Listener> listener;
};

}  // namespace Larkspire::Native
