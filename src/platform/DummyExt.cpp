#include "platform/DummyExt.h"

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "sdk/device/LinuxDevicePlugin.h"

namespace Larkspire::Native {

void DummyExt::SystemAlert() {
    engine::Log::Error("DummyExt.SystemAlert Fail : Not Impl.");
}

void DummyExt::ShowWebPage(const std::string& url) {
    // The engine's link opener: the desktop's, which only takes web links and only in the window.
    engine::Log::Info("OpenURL: " + url);
    sdk::LinuxDevicePlugin::OpenWithSystem(url);
}

void DummyExt::ChoosePhotoAlbum(ImageCallback callback) {
    engine::Log::Error("ChoosePhotoAlbum is not implemented here");
    if (callback) callback(nullptr);
}

float DummyExt::GetScreenDPI() {
    return engine::Screen::dpi();
}

}  // namespace Larkspire::Native
