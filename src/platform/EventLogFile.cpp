#include "platform/EventLogFile.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/DateFormat.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"

void EventLogFile::Append(const std::string& logger, const std::string& name,
                          const std::vector<std::string>& values, const std::string& query) {
    nlohmann::ordered_json j;
    j["time"] = engine::DateFormat::FormatUtc(engine::Time::UtcNow(), "yyyy-MM-dd HH:mm:ss.fff");
    j["kind"] = "event";
    j["logger"] = logger;
    j["name"] = name;
    j["values"] = values;
    j["query"] = query;
    const std::filesystem::path file = engine::DataFolder::Path() / kFileName;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    // Texts from outside (stage names, item ids) may hold broken UTF-8: replaced, never thrown.
    out << j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    static bool warned = false;
    if (!out && !warned) {
        warned = true;  // once: a full disk must not flood the log
        engine::Log::Warning("EventLog : cannot write " + file.string() + ", events are not kept");
    }
}
