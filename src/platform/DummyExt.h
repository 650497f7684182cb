#pragma once
// The bridge with fixed answers for a device without the plug-in (the setting "bridge": "dummy"):
// nothing reaches a device, alerts log an error, and only the album pick calls back (with no image).
#include "platform/NativeExt.h"

namespace Larkspire::Native {

class DummyExt : public NativeExt {
  public:
    bool IsMusicPlaying() override { return false; }
    std::string GetCurrentLocaleID() override { return "KR"; }
    std::string AdvertiserIdentifier() override { return "empty"; }
    std::string VendorIdentifier() override { return "empty"; }
    std::string GetBundleVersion() override { return "1.0"; }
    std::string GetBundleIdentifier() override { return "com.larkspire.platform"; }
    engine::Vector2 GetContentSize() override { return {0, 0}; }
    engine::Vector2 GetDeviceSize() override { return {0, 0}; }
    bool CanOpenURL(const std::string&) override { return true; }
    void OpenURL(const std::string&) override {}
    void OpenStore(const std::string&) override {}
    void OpenReviewPage(const std::string&) override {}
    bool IsCloudAvailable() override { return false; }
    void ShowAlert(const std::string&, const std::string&, const std::string&, const std::string&,
                   BoolCallback) override {}
    // The facade's SystemAlert on this bridge: the error line, no answer.
    void SystemAlert();
    void ShowWebPage(const std::string& url) override;
    void ChoosePhotoAlbum(ImageCallback callback) override;
    bool HasCamera() override { return true; }
    void ShowShare(const std::string&, const std::string&) override {}
    void ShowShare(const std::string&, const std::string&, BoolCallback) override {}
    void ShowShare(const std::string&, const std::string&, engine::TexturePtr, BoolCallback) override {}
    void TakePhoto(int, int, const std::string&, TextCallback) override {}
    void SelectAlbum(int, int, const std::string&, TextCallback) override {}
    void GrantPermission(const std::string&, IntCallback) override {}
    int HasPermission(const std::string&) override { return 0; }
    int64_t GetUsedMemoryByMegabytes() override { return 0; }
    std::optional<sdk::DisplayMetrics> GetDisplayMetrics() override { return std::nullopt; }
    float GetScreenDPI() override;
};

}  // namespace Larkspire::Native
