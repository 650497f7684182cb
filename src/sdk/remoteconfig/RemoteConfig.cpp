/*
 * Keeps one process-wide configuration service and implements two kinds, one fed from a file and
 * one from a script. A fetch marks the status Pending, works on a new thread, passes its outcome
 * to Finish and then calls done on that same thread. Fetched values stay apart from the active
 * ones until ActivateFetched copies them, so GetValue answers from the old set in between. mutex_
 * guards this state and is not recursive, so Start and Finish must be called without holding it.
 */
#include "sdk/remoteconfig/RemoteConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sdk {
namespace {

struct Slot {
    std::mutex mutex;
    std::shared_ptr<RemoteConfig> installed;
};

Slot& Installed() {
    static Slot slot;
    return slot;
}

}  // namespace

std::shared_ptr<RemoteConfig> RemoteConfig::DefaultInstance() {
    std::lock_guard lock(Installed().mutex);
    // An empty slot, at first use or after Install(nullptr), gets a LocalRemoteConfig. Check and
    // creation share one lock, so concurrent first callers receive the same instance.
    if (!Installed().installed) Installed().installed = std::make_shared<LocalRemoteConfig>();
    return Installed().installed;
}

void RemoteConfig::Install(std::shared_ptr<RemoteConfig> config) {
    std::lock_guard lock(Installed().mutex);
    Installed().installed = std::move(config);
}

StoredRemoteConfig::~StoredRemoteConfig() {
    Join();
}

void StoredRemoteConfig::Join() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mutex_);
        // The threads are moved out so they can be joined without mutex_: a running fetch needs
        // that lock in Finish, and joining while holding it would deadlock.
        threads.swap(threads_);
    }
    for (auto& t : threads)
        if (t.joinable()) t.join();
}

void StoredRemoteConfig::Start(std::function<void()> work) {
    std::lock_guard lock(mutex_);
    threads_.emplace_back(std::move(work));
}

void StoredRemoteConfig::SetDefaults(const std::map<std::string, std::string>& defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = defaults;
}

bool StoredRemoteConfig::ActivateFetched() {
    std::lock_guard lock(mutex_);
    if (!hasFetched_) return false;
    // The whole set is replaced, not merged: a key missing from the latest fetch falls back to its
    // default even if it was active before.
    active_ = fetched_;
    hasFetched_ = false;
    return true;
}

std::string StoredRemoteConfig::GetValue(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return "";
}

ConfigInfo StoredRemoteConfig::Info() {
    std::lock_guard lock(mutex_);
    return info_;
}

// Null values mean the fetch brought nothing: only the status changes, and an earlier success that
// was not yet activated can still be activated.
void StoredRemoteConfig::Finish(ConfigInfo info, const std::map<std::string, std::string>* values) {
    std::lock_guard lock(mutex_);
    info_ = info;
    if (values) {
        fetched_ = *values;
        hasFetched_ = true;
    }
}

void LocalRemoteConfig::FetchAsync(Done done) {
    const auto path = engine::DataFolder::Path() / kFileName;
    {
        // Pending is set before the thread starts; set afterwards, it could overwrite the result
        // of a fast fetch. The block ends before Start, which takes the same mutex.
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    Start([this, path, done = std::move(done)] {
        ConfigInfo info;
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.lastFetchFailureReason = FetchFailureReason::Error;
        std::ifstream in(path);
        if (!in) {
            engine::Log::Warning("RemoteConfig: no " + path.string());
            Finish(info, nullptr);
            if (done) done(TaskEnd::Faulted);
            return;
        }
        std::stringstream text;
        text << in.rdbuf();
        // With exceptions off, malformed text gives a discarded value, which is not an object
        // either, so the one test below covers both cases.
        auto json = nlohmann::json::parse(text.str(), nullptr, false);
        if (!json.is_object()) {
            engine::Log::Warning("RemoteConfig: " + path.string() + " is not a JSON object");
            Finish(info, nullptr);
            if (done) done(TaskEnd::Faulted);
            return;
        }
        std::map<std::string, std::string> values;
        for (auto it = json.begin(); it != json.end(); ++it) {
            // For {"a": "1", "b": 2} the result is a = "1" and a warning for b; the fetch still
            // succeeds.
            if (it->is_string())
                values[it.key()] = it->get<std::string>();
            else
                engine::Log::Warning("RemoteConfig: \"" + it.key() + "\" is not a text; skipped");
        }
        info.lastFetchStatus = LastFetchStatus::Success;
        info.lastFetchFailureReason = FetchFailureReason::Invalid;
        info.fetchTime = std::chrono::system_clock::now();
        // Finish comes before done so that the callback already sees the new status and can
        // activate the values at once.
        Finish(info, &values);
        if (done) done(TaskEnd::Completed);
    });
}

void RecordingRemoteConfig::FetchAsync(Done done) {
    Script s;
    {
        std::lock_guard lock(mutex_);
        calls_.push_back("FetchAsync");
        // The thread works from this copy, so a script changed after the call affects only later
        // fetches.
        s = script;
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    Start([this, s, done = std::move(done)] {
        ConfigInfo info;
        TaskEnd end = TaskEnd::Completed;
        const std::map<std::string, std::string>* values = nullptr;
        switch (s.outcome) {
            case Outcome::Success:
                info.lastFetchStatus = LastFetchStatus::Success;
                info.fetchTime = s.fetchTime;
                values = &s.values;
                break;
            case Outcome::Pending:
                // The task completes while the status still says Pending, and no values arrive.
                info.lastFetchStatus = LastFetchStatus::Pending;
                break;
            case Outcome::Throttled:
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Throttled;
                info.throttledEndTime = s.throttledEndTime;
                end = TaskEnd::Faulted;
                break;
            case Outcome::Error:
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Error;
                end = TaskEnd::Faulted;
                break;
            case Outcome::Unknown:
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Invalid;
                end = TaskEnd::Faulted;
                break;
            case Outcome::Canceled:
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Error;
                // The stored status equals that of Error; only the TaskEnd given to done tells the
                // two apart.
                end = TaskEnd::Canceled;
                break;
            case Outcome::Faulted:
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = FetchFailureReason::Error;
                end = TaskEnd::Faulted;
                break;
        }
        Finish(info, values);
        if (done) done(end);
    });
}

std::vector<std::string> RecordingRemoteConfig::Calls() {
    std::lock_guard lock(mutex_);
    return calls_;
}

}  // namespace sdk
