/*
 * Answers the device plug-in's calls on a Linux desktop, from settings, engine state, the system's
 * own tools or fixed replies. Links from OpenURL and OpenStore pass through OpenLink, which logs
 * them and hands web links to the opener. Alerts go to AlertCard and are answered later, while
 * share, photo, album and permission calls are answered through the listener before they return.
 * The listener sits in a shared slot with its own mutex, apart from the one that guards the
 * volume.
 */
#include "sdk/device/LinuxDevicePlugin.h"

#include <spawn.h>
#include <sys/wait.h>

#include <SDL.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/render/GameWindow.h"
#include "sdk/device/AlertCard.h"
#include "sdk/device/Device.h"

extern char** environ;

namespace sdk {

LinuxDevicePlugin::Settings LinuxDevicePlugin::LoadSettings() {
    Settings s;
    // The defaults are the desktop's answers: a missing file is not worth a warning.
    auto json = engine::Resources::Exists("settings/NativeInterface.json")
                    ? engine::Resources::LoadSettings("NativeInterface")
                    : nlohmann::ordered_json::object();
    auto text = [&](const char* key, std::string& field) {
        // A key that is absent or not a string leaves the default in the field.
        if (auto it = json.find(key); it != json.end() && it->is_string()) field = it->get<std::string>();
    };
    text("countryCode", s.countryCode);
    text("bundleIdentifier", s.bundleIdentifier);
    text("bundleVersion", s.bundleVersion);
    text("systemLanguage", s.systemLanguage);
    text("bridge", s.bridge);
    // A negative count becomes 0; a number such as 1.5 is not an integer and keeps the default.
    if (auto it = json.find("cameras"); it != json.end() && it->is_number_integer())
        s.cameras = std::max(0, it->get<int>());
    if (auto it = json.find("systemFeatures"); it != json.end() && it->is_array())
        for (const auto& feature : *it)
            if (feature.is_string()) s.systemFeatures.push_back(feature.get<std::string>());
    return s;
}

LinuxDevicePlugin::LinuxDevicePlugin(Settings settings)
    : settings_(std::move(settings)), opener_(&LinuxDevicePlugin::OpenWithSystem) {}

DevicePoint LinuxDevicePlugin::GetDeviceSize() {
    // The display the window is on; headless, the virtual screen is the whole device.
    if (engine::GameWindow::IsOpen()) {
        SDL_DisplayMode mode;
        // If SDL cannot tell the mode, the virtual screen's size below is the answer.
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) return {mode.w, mode.h};
    }
    return {engine::Screen::width(), engine::Screen::height()};
}

DevicePoint LinuxDevicePlugin::ContentSize() {
    return {engine::Screen::width(), engine::Screen::height()};
}

bool LinuxDevicePlugin::IsWebLink(const std::string& url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    if (!starts("http://") && !starts("https://")) return false;
    // Refuses spaces and control characters anywhere in the URL. Bytes from 0x80 up pass.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool LinuxDevicePlugin::CanOpenURL(const std::string& url) {
    return IsWebLink(url);
}

void LinuxDevicePlugin::OpenLink(const std::string& url) {
    engine::Log::Info("OpenURL: " + url);
    // The log line above is written even for a link that is refused here.
    if (opener_ && IsWebLink(url)) opener_(url);
}

void LinuxDevicePlugin::OpenURL(const std::string& url) {
    OpenLink(url);
}

void LinuxDevicePlugin::OpenStore(const std::string& appid) {
    // The store page of the app in the browser; the id is the package name, so it is escaped
    // rather than trusted.
    std::string escaped;
    // Unsigned, because isalnum needs a non-negative value and the shift below must give 0 to 15.
    // '&' (0x26) becomes "%26", so an id cannot add a parameter of its own to the address.
    for (unsigned char c : appid) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            escaped += static_cast<char>(c);
        } else {
            static constexpr char kHex[] = "0123456789abcdef";
            escaped += '%';
            escaped += kHex[c >> 4];
            escaped += kHex[c & 15];
        }
    }
    OpenLink("https://play.google.com/store/apps/details?id=" + escaped);
}

void LinuxDevicePlugin::OpenWithSystem(const std::string& url) {
    // Without a window no browser is started, so headless runs only log the link.
    if (!engine::GameWindow::IsOpen() || !IsWebLink(url)) return;
    std::string program = "xdg-open";
    std::string arg = url;
    // posix_spawnp wants mutable strings, hence the two local copies. The URL is one argument of
    // its own and is not put into a command line.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        engine::Log::Warning("OpenURL: xdg-open could not be started");
        return;
    }
    // xdg-open may wait for the browser: reap it off the main thread so no zombie stays.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
}

void LinuxDevicePlugin::setListener(std::shared_ptr<NativeInterfaceListener> listener) {
    std::lock_guard lock(slot_->mutex);
    slot_->listener = std::move(listener);
}

// Returns a shared copy, so callers run the listener with the mutex free. The listener may then
// call setListener without deadlock, and it stays alive during the call even if it is replaced.
std::shared_ptr<NativeInterfaceListener> LinuxDevicePlugin::Listener() {
    std::lock_guard lock(slot_->mutex);
    return slot_->listener;
}

void LinuxDevicePlugin::showAlert(const std::string& title, const std::string& message,
                                  const std::string& positiveButton, const std::string& negativeButton) {
    AlertCard::Show(title, message, positiveButton, negativeButton,
                    [slot = slot_](const std::optional<std::string>& label) {
                        // The listener at answer time, as on the device: setListener replaces it.
                        std::shared_ptr<NativeInterfaceListener> listener;
                        {
                            std::lock_guard lock(slot->mutex);
                            listener = slot->listener;
                        }
                        if (!listener) return;
                        if (label)
                            listener->alertButtonClicked(*label);
                        else
                            listener->alertButtonCanceled();
                    });
}

void LinuxDevicePlugin::showShare(const std::string& title, const std::string& message) {
    engine::Log::Info("LinuxDevicePlugin.showShare: " + title + " / " + message);
    // True means cancelled: nothing is shared here, and the caller still gets its one answer.
    if (auto listener = Listener()) listener->showShareClosed(true);
}

void LinuxDevicePlugin::takePhoto(int, int, const std::string&) {
    if (auto listener = Listener()) listener->takePhotoCanceled();
}

void LinuxDevicePlugin::selectAlbum(int, int, const std::string&) {
    if (auto listener = Listener()) listener->selectAlbumCanceled();
}

void LinuxDevicePlugin::makePlusOneButton(const std::string& url, int annotation, int size, int x, int y) {
    engine::Log::Info("LinuxDevicePlugin.makePlusOneButton: " + url + " " + std::to_string(annotation) + " " +
                      std::to_string(size) + " " + std::to_string(x) + " " + std::to_string(y));
}

void LinuxDevicePlugin::removePlusOneButton() {
    engine::Log::Info("LinuxDevicePlugin.removePlusOneButton");
}

int LinuxDevicePlugin::GetMediaVolume() {
    std::lock_guard lock(mutex_);
    return mediaVolume_;
}

void LinuxDevicePlugin::SetMediaVolume(int volume) {
    std::lock_guard lock(mutex_);
    // Kept exactly as given, with no range check, for GetMediaVolume to return.
    mediaVolume_ = volume;
}

void LinuxDevicePlugin::grantPermission(const std::string&) {
    // The desktop has nobody to ask, so each request is granted at once.
    if (auto listener = Listener()) listener->OnPermissionGranted(kPermissionGranted);
}

// Finds the first "Pss:" line and converts its kilobytes, rounding down: "Pss: 51200 kB" gives 50
// and 1023 kB gives 0. A missing, unreadable or non-positive figure also gives 0.
int64_t LinuxDevicePlugin::PssMegabytes(const std::string& smapsRollup) {
    std::istringstream in(smapsRollup);
    std::string line;
    while (std::getline(in, line)) {
        // The colon is part of the match, so lines such as "Pss_Anon:" are passed over.
        if (line.rfind("Pss:", 0) != 0) continue;
        std::istringstream fields(line.substr(4));
        int64_t kilobytes = 0;
        if (fields >> kilobytes && kilobytes > 0) return kilobytes / 1024;
        return 0;
    }
    return 0;
}

int64_t LinuxDevicePlugin::getPSS() {
    std::ifstream file("/proc/self/smaps_rollup");
    // Kernels without this file report 0 rather than an error.
    if (!file) return 0;
    std::stringstream text;
    text << file.rdbuf();
    return PssMegabytes(text.str());
}

std::string LinuxDevicePlugin::AdvertisingId() {
    return Device::AdvertisingId();
}

bool LinuxDevicePlugin::HasSystemFeature(const std::string& feature) {
    // Names must match exactly, case included.
    for (const auto& f : settings_.systemFeatures)
        if (f == feature) return true;
    return false;
}

void LinuxDevicePlugin::SendImage(const std::string& title, const std::string& message, const std::string& pngPath) {
    engine::Log::Info("LinuxDevicePlugin.SendImage: " + title + " / " + message + " / " + pngPath);
}

}  // namespace sdk
