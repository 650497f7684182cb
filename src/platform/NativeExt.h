/*
 * An abstract bridge between the device facade and the device. Plain queries return their answer,
 * while operations that wait for the user take a callback. NativeInterface creates one
 * implementation from its settings, holds it through a shared pointer and caches some of the
 * answers.
 */
#pragma once
// What the device facade forwards to: the device bridge (AndroidExt, over the installed device
// plug-in) or the fixed-answer DummyExt (the setting "bridge": "dummy").
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "sdk/device/DevicePlugin.h"

namespace Larkspire::Native {

using BoolCallback = std::function<void(bool)>;
using TextCallback = std::function<void(const std::string&)>;
using IntCallback = std::function<void(int)>;
using ImageCallback = std::function<void(engine::TexturePtr)>;

// Apart from the destructor everything is pure virtual, so a method added here has to be added to
// each concrete bridge as well.
class NativeExt {
  public:
    virtual ~NativeExt() = default;

    virtual bool IsMusicPlaying() = 0;
    // Platform::IsEU compares this with upper-case two-letter country codes such as "DE", so a
    // language code would not match as intended.
    virtual std::string GetCurrentLocaleID() = 0;
    // The facade takes the text "empty" to mean that there is no id. An empty string would be
    // passed on as a real one.
    virtual std::string AdvertiserIdentifier() = 0;
    virtual std::string VendorIdentifier() = 0;
    virtual std::string GetBundleVersion() = 0;
    virtual std::string GetBundleIdentifier() = 0;
    virtual engine::Vector2 GetContentSize() = 0;
    virtual engine::Vector2 GetDeviceSize() = 0;
    virtual bool CanOpenURL(const std::string& url) = 0;
    virtual void OpenURL(const std::string& url) = 0;
    virtual void OpenStore(const std::string& appid) = 0;
    virtual void OpenReviewPage(const std::string& appid) = 0;
    virtual bool IsCloudAvailable() = 0;
    // An empty negativeButton shows one button.
    virtual void ShowAlert(const std::string& title, const std::string& message, const std::string& positiveButton,
                           const std::string& negativeButton, BoolCallback callback) = 0;
    virtual void ShowWebPage(const std::string& url) = 0;
    virtual void ChoosePhotoAlbum(ImageCallback callback) = 0;
    virtual bool HasCamera() = 0;
    virtual void ShowShare(const std::string& title, const std::string& message) = 0;
    // The callback's bool tells whether the share was cancelled, so true does not mean success.
    virtual void ShowShare(const std::string& title, const std::string& message, BoolCallback callback) = 0;
    virtual void ShowShare(const std::string& title, const std::string& message, engine::TexturePtr texture,
                           BoolCallback callback) = 0;
    virtual void TakePhoto(int width, int height, const std::string& fileName, TextCallback callback) = 0;
    virtual void SelectAlbum(int width, int height, const std::string& fileName, TextCallback callback) = 0;
    virtual void GrantPermission(const std::string& permission, IntCallback callback) = 0;
    // 2 means granted, 1 that the user must be asked.
    virtual int HasPermission(const std::string& permission) = 0;
    virtual int64_t GetUsedMemoryByMegabytes() = 0;
    // None when the device gives no display metrics.
    virtual std::optional<sdk::DisplayMetrics> GetDisplayMetrics() = 0;
    // The facade asks for this when there are no display metrics; an answer of 0 is not cached and
    // is asked for again.
    virtual float GetScreenDPI() = 0;
};

}  // namespace Larkspire::Native
