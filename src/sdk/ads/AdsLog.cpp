/*
 * Builds one JSON object per event and appends it as a line to the log file. Both Write overloads
 * fill in their fixed members, merge the extras and hand over to Append, whose lock keeps lines
 * from different threads whole.
 */
#include "sdk/ads/AdsLog.h"

#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/DataFolder.h"

namespace sdk {

AdsLog::AdsLog(std::filesystem::path file) : file_(std::move(file)) {}

void AdsLog::Write(int64_t frame, AdFormat format, const std::string& unit, const std::string& event,
                   const nlohmann::ordered_json& extra) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["format"] = AdFormatName(format);
    line["unit"] = unit;
    line["event"] = event;
    // An extra named like a fixed member, such as "unit", replaces that member's value.
    for (auto it = extra.begin(); it != extra.end(); ++it) line[it.key()] = *it;
    Append(line);
}

void AdsLog::Write(int64_t frame, const std::string& event, const nlohmann::ordered_json& extra) {
    nlohmann::ordered_json line;
    line["frame"] = frame;
    line["event"] = event;
    for (auto it = extra.begin(); it != extra.end(); ++it) line[it.key()] = *it;
    Append(line);
}

void AdsLog::Append(const nlohmann::ordered_json& line) {
    // Invalid UTF-8 is replaced instead of throwing, and the indent of -1 keeps the object on one
    // line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard lock(mutex_);
    std::filesystem::path file = file_.empty() ? engine::DataFolder::Path() / "ads.log" : file_;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text << '\n';
    // Flushed before the check, so a failed buffered write shows in the stream's state.
    out.flush();
    if (!out && !failed_) {
        failed_ = true;  // once: a full disk must not flood the log
        engine::Log::Warning("SimAdNetwork : cannot write " + file.string() + ", lines are dropped");
    }
}

}  // namespace sdk
