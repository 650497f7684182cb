/*
 * Keeps one process-wide analytics service behind a mutex and implements two kinds of it. In the
 * file-backed one every service call goes through Append, which turns a kind and its members into
 * one JSON line and writes it under the object's mutex. In the recording one every service call
 * goes through Record into a list in memory, and ScriptCheck has to come before the check it is to
 * shape. Both answer a check from a std::thread that the destructor joins, so a callback must be
 * able to run off the main thread.
 */
#include "sdk/analytics/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DateFormat.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"

namespace sdk {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<Analytics> service;
};

// Built on first use, which C++ makes thread-safe, so it does not depend on the order in which
// other statics are initialised.
Installed& State() {
    static Installed state;
    return state;
}

// The parameters are taken by value because they must live in the coroutine across its
// suspensions. With frames = 2 it waits twice and then runs the action; with 0 the loop is
// skipped.
engine::Routine AfterFrames(int frames, std::function<void()> action) {
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    action();
}

}  // namespace

std::shared_ptr<Analytics> Analytics::Current() {
    std::lock_guard lock(State().mutex);
    // Created under the lock, so threads racing for the first call share one service. After
    // Install(nullptr) this branch makes a new one.
    if (!State().service) State().service = std::make_shared<FileAnalytics>();
    return State().service;
}

// Callers that still hold the former service from Current keep it alive through their own
// shared_ptr.
void Analytics::Install(std::shared_ptr<Analytics> service) {
    std::lock_guard lock(State().mutex);
    State().service = std::move(service);
}

FileAnalytics::FileAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

// Destroying a std::thread that is still joinable ends the program, so the last check's worker is
// waited for.
FileAnalytics::~FileAnalytics() {
    if (check_.joinable()) check_.join();
}

void FileAnalytics::Append(const std::string& kind, nlohmann::ordered_json members) {
    nlohmann::ordered_json line;
    line["time"] = engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff");
    line["kind"] = kind;
    // ordered_json keeps insertion order, so time and kind lead the line. A member with either of
    // those names would overwrite its value.
    for (auto& [key, value] : members.items()) line[key] = std::move(value);
    // Invalid UTF-8 is replaced, as the default handler would throw out of a logging call.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    const std::filesystem::path file = file_.empty() ? engine::DataFolder::Path() / "analytics.log" : file_;
    // Opened anew for each line, so after a failure the next call tries again.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text << '\n';
    out.flush();
    // Tested after the flush, when buffered text has really been handed over. failed_ is never
    // reset, so each object warns at most once.
    if (!out && !failed_) {
        failed_ = true;
        engine::Log::Warning("Analytics : cannot write " + file.string() + ", calls are dropped");
    }
}

void FileAnalytics::CheckAndFixDependencies(CheckDone done) {
    Append("check");
    // Nothing to repair on the desktop; the answer still comes from a worker, as on a device.
    std::lock_guard lock(mutex_);
    // Assigning to a std::thread that is still joinable ends the program, so an earlier worker has
    // to finish first.
    if (check_.joinable()) check_.join();
    check_ = std::thread([done = std::move(done)] {
        if (done) done(kAvailable);
    });
}

void FileAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    Append("collection", {{"enabled", enabled}});
}

void FileAnalytics::SetUserId(const std::string& id) {
    Append("user_id", {{"id", id}});
}

void FileAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& params) {
    // Starts as an object so that an event without parameters gets {} and not null. A repeated key
    // keeps its first place and its last value: a=1, b=2, a=3 is written as a=3, b=2.
    nlohmann::ordered_json ps = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params) ps[key] = value;
    Append("event", {{"name", name}, {"params", std::move(ps)}});
}

void FileAnalytics::SetUserProperty(const std::string& key, const std::string& value) {
    Append("user_property", {{"key", key}, {"value", value}});
}

void FileAnalytics::LogTransaction(const std::string& productId, double localizedPrice,
                                   const std::string& isoCurrencyCode, const std::string& transactionId) {
    Append("transaction", {{"productId", productId},
                           {"price", localizedPrice},
                           {"currency", isoCurrencyCode},
                           {"transactionId", transactionId}});
}

void FileAnalytics::Release() {
    Append("release");
}

RecordingAnalytics::~RecordingAnalytics() {
    for (auto& thread : threads_)
        if (thread.joinable()) thread.join();
}

// A check copies these values when it is called, so a new script does not change one that is
// already waiting for its frames.
void RecordingAnalytics::ScriptCheck(std::string result, int frames, bool silent) {
    std::lock_guard lock(mutex_);
    result_ = std::move(result);
    frames_ = frames;
    silent_ = silent;
}

void RecordingAnalytics::CheckAndFixDependencies(CheckDone done) {
    Record({"check", "", "", {}});
    std::string result;
    int frames = 0;
    {
        std::lock_guard lock(mutex_);
        // A silent check is still recorded, but its callback is dropped.
        if (silent_) return;
        result = result_;
        frames = frames_;
    }
    // Takes mutex_ itself, so it must not be called with the lock held; the block above ends
    // before it for that reason.
    auto answer = [this, result, done = std::move(done)] {
        std::lock_guard lock(mutex_);
        threads_.emplace_back([result, done] {
            if (done) done(result);
        });
    };
    // Without an engine there are no frames to wait for, so the answer starts at once whatever the
    // script says.
    if (frames <= 0 || !engine::Engine::Exists())
        answer();
    else
        engine::Engine::Get().Routines().Start(AfterFrames(frames, std::move(answer)), nullptr);
}

void RecordingAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    Record({"collection", enabled ? "true" : "false", "", {}});
}

void RecordingAnalytics::SetUserId(const std::string& id) {
    Record({"user_id", id, "", {}});
}

void RecordingAnalytics::LogEvent(const std::string& name, const AnalyticsParameters& params) {
    Record({"event", name, "", params});
}

void RecordingAnalytics::SetUserProperty(const std::string& key, const std::string& value) {
    Record({"user_property", key, value, {}});
}

void RecordingAnalytics::LogTransaction(const std::string& productId, double localizedPrice,
                                        const std::string& isoCurrencyCode, const std::string& transactionId) {
    // The price becomes text through the JSON writer, which gives the shortest form that reads
    // back the same: 4.99 is "4.99" and 5 is "5.0".
    Record({"transaction",
            productId,
            "",
            {{"price", nlohmann::json(localizedPrice).dump()}, {"currency", isoCurrencyCode}, {"transactionId", transactionId}}});
}

void RecordingAnalytics::Release() {
    Record({"release", "", "", {}});
}

void RecordingAnalytics::Record(Call call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

// A copy made under the lock, so the caller can walk it while other threads go on recording.
std::vector<RecordingAnalytics::Call> RecordingAnalytics::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordingAnalytics::Call> RecordingAnalytics::Calls(const std::string& kind) const {
    std::lock_guard lock(mutex_);
    std::vector<Call> out;
    for (const Call& call : calls_)
        if (call.kind == kind) out.push_back(call);
    return out;
}

// Forgets the calls only; the scripted answer stays in force.
void RecordingAnalytics::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace sdk
