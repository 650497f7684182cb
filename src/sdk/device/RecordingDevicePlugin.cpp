/*
 * Answers device calls from the script a test fills in and keeps a text line for the recorded
 * ones. A recorded override calls Record first and then locks mutex_ again to touch script_ or a
 * listener. The two steps stay separate because Record takes the same mutex, which is not
 * recursive. Listener calls run the other way: the pointer is copied under the lock and used on a
 * new thread with the lock free.
 */
#include "sdk/device/RecordingDevicePlugin.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace sdk {

RecordingDevicePlugin::RecordingDevicePlugin() : RecordingDevicePlugin(Script{}) {}

// The arguments follow the method name as a compact JSON array: OpenURL with "x" is kept as
// OpenURL ["x"], and a call without arguments as init [].
void RecordingDevicePlugin::Record(const std::string& method, const std::vector<std::string>& args) {
    std::lock_guard lock(mutex_);
    calls_.push_back(method + " " + nlohmann::json(args).dump());
}

std::vector<std::string> RecordingDevicePlugin::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingDevicePlugin::CallsOf(const std::string& method) const {
    std::vector<std::string> out;
    // Calls() hands back a copy, so mutex_ is free during the search. Matching at position 0 with
    // the added space takes whole names only: "OpenURL" does not find "CanOpenURL [...]", and
    // "show" does not find "showAlert [...]".
    for (const auto& call : Calls())
        if (call.rfind(method + " ", 0) == 0) out.push_back(call);
    return out;
}

// Drops the recorded lines only; the script, the listeners and the change count stay.
void RecordingDevicePlugin::ClearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::shared_ptr<NativeInterfaceListener> RecordingDevicePlugin::CurrentListener() const {
    std::lock_guard lock(mutex_);
    return listener_;
}

int RecordingDevicePlugin::ListenerChanges() const {
    std::lock_guard lock(mutex_);
    return listenerChanges_;
}

void RecordingDevicePlugin::RaiseOnThread(std::function<void(NativeInterfaceListener&)> call) {
    auto listener = CurrentListener();
    if (!listener) return;
    // The lambda holds its own shared_ptr, so the listener outlives a setListener made during the
    // call. An exception must not leave call, since on a std::thread it would end the process.
    std::thread([listener, call = std::move(call)] { call(*listener); }).join();
}

void RecordingDevicePlugin::RaiseTrimMemory(int level, int64_t pss) {
    std::shared_ptr<MemoryListener> listener;
    {
        // The lock covers only the copy. Held through join, it would deadlock with a listener that
        // calls getPSS, which needs the same mutex.
        std::lock_guard lock(mutex_);
        listener = memoryListener_;
    }
    if (!listener) return;
    std::thread([listener, level, pss] { listener->onTrimMemory(level, pss); }).join();
}

bool RecordingDevicePlugin::init() {
    Record("init");
    std::lock_guard lock(mutex_);
    // The error wins over initResult, and the call is already recorded when it is thrown.
    if (!script_.initError.empty()) throw std::runtime_error(script_.initError);
    return script_.initResult;
}

DevicePoint RecordingDevicePlugin::GetDeviceSize() {
    Record("GetDeviceSize");
    std::lock_guard lock(mutex_);
    return script_.deviceSize;
}

bool RecordingDevicePlugin::CanOpenURL(const std::string& url) {
    Record("CanOpenURL", {url});
    std::lock_guard lock(mutex_);
    return script_.canOpenURL;
}

void RecordingDevicePlugin::OpenURL(const std::string& url) {
    Record("OpenURL", {url});
}

void RecordingDevicePlugin::OpenStore(const std::string& appid) {
    Record("OpenStore", {appid});
}

void RecordingDevicePlugin::setListener(std::shared_ptr<NativeInterfaceListener> listener) {
    Record("setListener");
    std::lock_guard lock(mutex_);
    // Compared before the move empties the argument. Setting the same listener again does not
    // count, while replacing it with null does.
    if (listener != listener_) ++listenerChanges_;
    listener_ = std::move(listener);
}

void RecordingDevicePlugin::showAlert(const std::string& title, const std::string& message,
                                      const std::string& positiveButton, const std::string& negativeButton) {
    Record("showAlert", {title, message, positiveButton, negativeButton});
}

void RecordingDevicePlugin::showShare(const std::string& title, const std::string& message) {
    Record("showShare", {title, message});
}

void RecordingDevicePlugin::takePhoto(int width, int height, const std::string& fileName) {
    Record("takePhoto", {std::to_string(width), std::to_string(height), fileName});
}

void RecordingDevicePlugin::selectAlbum(int width, int height, const std::string& fileName) {
    Record("selectAlbum", {std::to_string(width), std::to_string(height), fileName});
}

void RecordingDevicePlugin::makePlusOneButton(const std::string& url, int annotation, int size, int x, int y) {
    Record("makePlusOneButton",
           {url, std::to_string(annotation), std::to_string(size), std::to_string(x), std::to_string(y)});
}

void RecordingDevicePlugin::removePlusOneButton() {
    Record("removePlusOneButton");
}

int RecordingDevicePlugin::GetMediaVolume() {
    Record("GetMediaVolume");
    std::lock_guard lock(mutex_);
    return script_.mediaVolume;
}

void RecordingDevicePlugin::SetMediaVolume(int volume) {
    Record("SetMediaVolume", {std::to_string(volume)});
    std::lock_guard lock(mutex_);
    // Written into the script, so the next GetMediaVolume returns it, with no clamping.
    script_.mediaVolume = volume;
}

// Leaves script_.permission alone, so HasPermission answers the same before and after.
void RecordingDevicePlugin::grantPermission(const std::string& permission) {
    Record("grantPermission", {permission});
}

int RecordingDevicePlugin::HasPermission(const std::string& permission) {
    Record("HasPermission", {permission});
    std::lock_guard lock(mutex_);
    // One answer serves every permission name.
    return script_.permission;
}

int64_t RecordingDevicePlugin::getPSS() {
    Record("getPSS");
    std::lock_guard lock(mutex_);
    return script_.pss;
}

void RecordingDevicePlugin::setMemoryListener(std::shared_ptr<MemoryListener> listener) {
    Record("setMemoryListener");
    std::lock_guard lock(mutex_);
    memoryListener_ = std::move(listener);
}

std::string RecordingDevicePlugin::CountryCode() {
    Record("CountryCode");
    std::lock_guard lock(mutex_);
    if (script_.countryCodes.empty()) return "";
    std::string code = script_.countryCodes.front();
    // With "KR", "US" the first call returns KR and removes it; later calls find one entry, keep
    // it and return US.
    if (script_.countryCodes.size() > 1) script_.countryCodes.pop_front();
    return code;
}

std::string RecordingDevicePlugin::AdvertisingId() {
    Record("AdvertisingId");
    std::lock_guard lock(mutex_);
    // Thrown after the call was recorded, so a test still sees the attempt.
    if (!script_.advertisingIdError.empty()) throw std::runtime_error(script_.advertisingIdError);
    return script_.advertisingId;
}

// Answers without a Record, as do PackageName, ContentSize and NumberOfCameras, so these calls do
// not appear in Calls().
std::string RecordingDevicePlugin::VersionName() {
    std::lock_guard lock(mutex_);
    return script_.versionName;
}

std::string RecordingDevicePlugin::PackageName() {
    std::lock_guard lock(mutex_);
    return script_.packageName;
}

DevicePoint RecordingDevicePlugin::ContentSize() {
    std::lock_guard lock(mutex_);
    return script_.contentSize;
}

bool RecordingDevicePlugin::HasSystemFeature(const std::string& feature) {
    Record("HasSystemFeature", {feature});
    std::lock_guard lock(mutex_);
    // Names must match exactly, including case; an empty list answers false.
    for (const auto& f : script_.systemFeatures)
        if (f == feature) return true;
    return false;
}

int RecordingDevicePlugin::NumberOfCameras() {
    std::lock_guard lock(mutex_);
    return script_.cameras;
}

std::optional<DisplayMetrics> RecordingDevicePlugin::GetDisplayMetrics() {
    Record("GetDisplayMetrics");
    std::lock_guard lock(mutex_);
    return script_.metrics;
}

void RecordingDevicePlugin::SendImage(const std::string& title, const std::string& message,
                                      const std::string& pngPath) {
    Record("SendImage", {title, message, pngPath});
}

}  // namespace sdk
