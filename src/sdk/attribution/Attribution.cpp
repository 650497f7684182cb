#include "sdk/attribution/Attribution.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"

namespace sdk {
namespace {

struct Installed {
    std::mutex mutex;
    std::shared_ptr<Attribution> service;
};

Installed& State() {
    static Installed state;
    return state;
}

}  // namespace

std::shared_ptr<Attribution> Attribution::Current() {
    std::lock_guard lock(State().mutex);
    if (!State().service) State().service = std::make_shared<FileAttribution>();
    return State().service;
}

void Attribution::Install(std::shared_ptr<Attribution> service) {
    std::lock_guard lock(State().mutex);
    State().service = std::move(service);
}

FileAttribution::FileAttribution(std::filesystem::path file) : file_(std::move(file)) {}

void FileAttribution::TrackRichEvent(const std::string& name, const TextMap& values) {
    nlohmann::ordered_json line;
    line["time"] = engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff");
    line["event"] = name;
    line["values"] = nlohmann::ordered_json::object();
    for (auto& [key, value] : values) line["values"][key] = value;
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    std::filesystem::path file = file_.empty() ? engine::DataFolder::Path() / "attribution.log" : file_;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text << '\n';
    out.flush();
    if (!out && !failed_) {
        failed_ = true;
        engine::Log::Warning("Attribution : cannot write " + file.string() + ", events are dropped");
    }
}

void RecordingAttribution::TrackRichEvent(const std::string& name, const TextMap& values) {
    std::lock_guard lock(mutex_);
    events_.push_back({name, values});
}

std::vector<RecordingAttribution::Event> RecordingAttribution::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

void RecordingAttribution::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

}  // namespace sdk
