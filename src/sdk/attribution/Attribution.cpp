/*
 * Keeps one process-wide attribution service behind a mutex and implements a file-backed and a
 * recording one. The file-backed service sends its log lines through Write with its mutex held,
 * and its Start also releases a waiting uninstall token and makes sure there is an install id. The
 * recording one keeps events in one list and other noted calls in another. In both, conversion
 * data travels through MainThreadQueue to Report, which looks up the scene object by name and
 * sends it the operation, so nothing arrives before that queue is run.
 */
#include "sdk/attribution/Attribution.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DateFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guid.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Preferences.h"

namespace sdk {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<Attribution> service;
};

// Built on first use, which C++ makes thread-safe.
Installed& State() {
    static Installed state;
    return state;
}

}  // namespace

std::shared_ptr<Attribution> Attribution::Current() {
    std::lock_guard lock(State().mutex);
    // Created under the lock, so threads racing for the first call get the same service.
    if (!State().service) State().service = std::make_shared<FileAttribution>();
    return State().service;
}

void Attribution::Install(std::shared_ptr<Attribution> service) {
    std::lock_guard lock(State().mutex);
    State().service = std::move(service);
}

// The object is looked up by name when the report is delivered, not at Start, so one created in
// between still receives it. Without an engine the report is dropped.
void Attribution::Report(const std::string& object, const std::string& operation, const std::string& text) {
    if (!engine::Engine::Exists()) return;
    if (engine::GameObject* target = engine::Engine::Get().Find(object))
        target->SendMessage(operation, engine::Value(text));
}

FileAttribution::FileAttribution(std::filesystem::path file) : file_(std::move(file)) {}

// The caller must hold mutex_, which guards failed_ and keeps lines from mixing; Write does not
// lock, and std::mutex cannot be taken twice by one thread. Being a template lets the header
// declare it without including the JSON library; it is instantiated only in this file.
template <typename Json>
void FileAttribution::Write(Json line) {
    Json out;
    out["time"] = engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff");
    // Copied in after time, so time leads the line and the members keep their order.
    for (auto& [key, value] : line.items()) out[key] = value;
    // Invalid UTF-8 is replaced, as the default handler would throw out of a logging call.
    const std::string text = out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::filesystem::path file = file_.empty() ? engine::DataFolder::Path() / "attribution.log" : file_;
    std::ofstream stream(file, std::ios::binary | std::ios::app);
    stream << text << '\n';
    stream.flush();
    // The stream is opened anew on each call, so later lines are still tried after a failure; only
    // the warning is limited to one per object.
    if (!stream && !failed_) {
        failed_ = true;
        engine::Log::Warning("Attribution : cannot write " + file.string() + ", calls are dropped");
    }
}

void FileAttribution::SetCollectDeviceId(bool collect) {
    std::lock_guard lock(mutex_);
    Write(nlohmann::ordered_json{{"kind", "collect_device_id"}, {"collect", collect}});
}

void FileAttribution::SetDeviceId(const std::string& id) {
    std::lock_guard lock(mutex_);
    Write(nlohmann::ordered_json{{"kind", "device_id"}, {"id", id}});
}

void FileAttribution::SetDeveloperKey(const std::string& key) {
    // Whether there is a key, never the key.
    std::lock_guard lock(mutex_);
    Write(nlohmann::ordered_json{{"kind", "developer_key"}, {"given", !key.empty()}});
}

void FileAttribution::SetAppId(const std::string& id) {
    std::lock_guard lock(mutex_);
    Write(nlohmann::ordered_json{{"kind", "app_id"}, {"id", id}});
}

// On the first start of an install with a token waiting, the log gets start, uninstall_token and
// install_id, in that order. A later start with a stored id writes only its start line.
void FileAttribution::Start(const std::string& key, const std::string& callbackObject) {
    std::optional<std::string> token;
    {
        std::lock_guard lock(mutex_);
        Write(nlohmann::ordered_json{
            {"kind", "start"}, {"key_given", !key.empty()}, {"object", callbackObject}});
        // Setting started_ and taking the token under one lock means that a token from another
        // thread is either picked up here or written by UpdateUninstallToken itself, never left
        // waiting.
        started_ = true;
        token.swap(pendingToken_);
        if (token) Write(nlohmann::ordered_json{{"kind", "uninstall_token"}, {"token", *token}});
    }
    // The install id is made at the first start of an install, which is also the one start
    // that reports the install as organic.
    const bool firstLaunch = !engine::Preferences::HasKey(kInstallIdKey);
    // Has to follow the HasKey test, because it stores the key, and has to stay outside the block
    // above, because it locks mutex_ itself.
    InstallId();
    // The posted function copies the object's name and does not use this service, so it may run
    // after the service is gone.
    if (firstLaunch)
        engine::MainThreadQueue::Post(
            [callbackObject] { Report(callbackObject, "didReceiveConversionData", kFirstLaunchReport); });
}

void FileAttribution::StopTracking(bool stopped) {
    std::lock_guard lock(mutex_);
    Write(nlohmann::ordered_json{{"kind", "stop"}, {"stopped", stopped}});
}

// Must not be called with mutex_ held, since it locks to write its line. An empty stored id counts
// as none and is replaced; the line is logged only when an id is made.
std::string FileAttribution::InstallId() {
    std::string id = engine::Preferences::GetString(kInstallIdKey);
    if (!id.empty()) return id;
    id = engine::Guid::NewV4();
    engine::Preferences::SetString(kInstallIdKey, id);
    engine::Preferences::Save();
    std::lock_guard lock(mutex_);
    Write(nlohmann::ordered_json{{"kind", "install_id"}, {"id", id}});
    return id;
}

void FileAttribution::UpdateUninstallToken(const std::string& token) {
    std::lock_guard lock(mutex_);
    if (!started_) {
        // Only the latest token is kept: "a" and then "b" before the start leave just "b" to be
        // written.
        pendingToken_ = token;
        return;
    }
    Write(nlohmann::ordered_json{{"kind", "uninstall_token"}, {"token", token}});
}

void FileAttribution::TrackRichEvent(const std::string& name, const TextMap& values) {
    nlohmann::ordered_json line{{"kind", "event"}, {"name", name}};
    // Set to an object first so that an event without values gets {} and not null. A repeated key
    // keeps its first place and its last value.
    line["values"] = nlohmann::ordered_json::object();
    for (auto& [key, value] : values) line["values"][key] = value;
    std::lock_guard lock(mutex_);
    Write(std::move(line));
}

RecordingAttribution::~RecordingAttribution() {
    Join();
}

void RecordingAttribution::Note(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

void RecordingAttribution::SetCollectDeviceId(bool collect) {
    Note(std::string("collect ") + (collect ? "true" : "false"));
}
void RecordingAttribution::SetDeviceId(const std::string& id) {
    Note("device " + id);
}
void RecordingAttribution::SetDeveloperKey(const std::string& key) {
    Note("key " + key);
}
void RecordingAttribution::SetAppId(const std::string& id) {
    Note("app " + id);
}

// The object's name must be stored before ReportFromThread, which copies it for the scripted
// report. Each lock is released before the next step, as Note and ReportFromThread both take
// mutex_.
void RecordingAttribution::Start(const std::string& key, const std::string& callbackObject) {
    Note("start " + key + " " + callbackObject);
    {
        std::lock_guard lock(mutex_);
        callbackObject_ = callbackObject;
    }
    if (conversionOnStart) ReportFromThread("didReceiveConversionData", *conversionOnStart);
}

void RecordingAttribution::StopTracking(bool stopped) {
    Note(std::string("stop ") + (stopped ? "true" : "false"));
}
// Returns the public field as the test set it and adds nothing to Calls().
std::string RecordingAttribution::InstallId() {
    return installId;
}
void RecordingAttribution::UpdateUninstallToken(const std::string& token) {
    Note("token " + token);
}

// Events have a list of their own, so their order relative to the other calls is not kept.
void RecordingAttribution::TrackRichEvent(const std::string& name, const TextMap& values) {
    std::lock_guard lock(mutex_);
    events_.push_back({name, values});
}

std::vector<std::string> RecordingAttribution::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordingAttribution::Event> RecordingAttribution::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

// Leaves the callback object and the threads alone, so reports can still be sent without a new
// start.
void RecordingAttribution::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    events_.clear();
}

// The thread works on copies of the name and texts, so a later Start does not redirect a report
// already under way.
void RecordingAttribution::ReportFromThread(const std::string& operation, const std::string& text) {
    std::lock_guard lock(mutex_);
    threads_.emplace_back([object = callbackObject_, operation, text] {
        engine::MainThreadQueue::Post([object, operation, text] { Report(object, operation, text); });
    });
}

void RecordingAttribution::Join() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock and joined outside it, so other calls are not held up by the
        // wait. The member is left empty, so the destructor's Join does not join the same thread
        // twice.
        threads.swap(threads_);
    }
    for (auto& thread : threads) thread.join();
}

}  // namespace sdk
