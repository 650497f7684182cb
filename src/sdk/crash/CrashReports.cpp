/*
 * Turns each crash-reporting call into one JSON line appended to a file, and holds the
 * process-wide reporter. The public calls differ only in the kind and fields they give to Line;
 * Append then does the locking, path choice and writing. The recording reporter keeps the calls in
 * memory instead, under its own mutex.
 */
#include "sdk/crash/CrashReports.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"

namespace sdk {
namespace {

std::string Line(const char* kind, std::initializer_list<std::pair<const char*, std::string>> fields) {
    // Ordered, so the keys stay as inserted: time, kind, then the caller's fields. Line breaks in
    // a stack trace are escaped by the dump, which keeps one report on one line.
    nlohmann::ordered_json j;
    j["time"] = engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff");
    j["kind"] = kind;
    for (auto& [key, value] : fields) j[key] = value;
    // Invalid UTF-8 from a message must not throw out of a crash report.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

struct Installed {
    std::mutex mutex;
    std::shared_ptr<CrashReporter> reporter;
};

Installed& State() {
    static Installed state;
    return state;
}

}  // namespace

FileCrashReporter::FileCrashReporter(std::filesystem::path file) : file_(std::move(file)) {}

void FileCrashReporter::Log(const std::string& message) {
    Append(Line("log", {{"message", message}}));
}
void FileCrashReporter::RecordNonFatal(const std::string& message, const std::string& stackTrace) {
    Append(Line("non_fatal", {{"message", message}, {"stack", stackTrace}}));
}
void FileCrashReporter::SetUserId(const std::string& id) {
    Append(Line("user_id", {{"id", id}}));
}
void FileCrashReporter::SetCustomKey(const std::string& key, const std::string& value) {
    Append(Line("custom_key", {{"key", key}, {"value", value}}));
}

void FileCrashReporter::Append(const std::string& line) {
    std::lock_guard lock(mutex_);
    // The file is opened anew for each report, so a changed data folder takes effect at the next
    // one, and writing can resume after a failure.
    std::filesystem::path file = file_.empty() ? engine::DataFolder::Path() / "crash.log" : file_;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << line << '\n';
    out.flush();
    // The flag is not reset: later failures stay silent even if some writes succeed in between.
    if (!out && !failed_) {
        failed_ = true;  // once: a full disk must not flood the log
        engine::Log::Warning("CrashReports : cannot write " + file.string() + ", reports are dropped");
    }
}

std::vector<RecordingCrashReporter::Call> RecordingCrashReporter::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingCrashReporter::Logs() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (c.kind == "log") out.push_back(c.text);
    return out;
}

void RecordingCrashReporter::Add(Call call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

std::shared_ptr<CrashReporter> CrashReports::Current() {
    std::lock_guard lock(State().mutex);
    // Created under the lock, so concurrent first callers share one reporter and its write mutex.
    if (!State().reporter) State().reporter = std::make_shared<FileCrashReporter>();
    return State().reporter;
}

void CrashReports::Install(std::shared_ptr<CrashReporter> reporter) {
    std::lock_guard lock(State().mutex);
    State().reporter = std::move(reporter);
}

}  // namespace sdk
