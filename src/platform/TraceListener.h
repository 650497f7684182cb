#pragma once
// The crash-report hooks. Started once after the first scene has loaded: it records the session
// context, names the user and the install to the crash-reporting service, reports unhandled
// exceptions as non-fatal and hooks the engine log. While the consent gate is closed at that
// moment, only the context is recorded, for the whole run.
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Larkspire::Diagnostics {

class TraceListener {
  public:
    enum class FilterType { Duration = 0, Duplicate = 1 };
    struct Filter {
        FilterType type;
        float time;
        int count;
        Filter(float time_, int count_, FilterType type_) : type(type_), time(time_), count(count_) {}
    };
    struct EventLog {
        float tick = 0;
        std::string condition, stacktrace, type;
        std::string ToString() const;
    };

    static inline bool enableLocalLog = false;
    static inline const char* KEY_LAST_EventLog = "debuger_EventLog";
    static const std::vector<Filter>& filters();

    using Table = std::map<std::string, std::string>;

    // Once per run; later calls are ignored whatever they pass.
    static void Init(const Table& param = {});
    static bool Started();
    static void AddDefaultTable(const std::string& key, const std::string& val);
    // The session context; none before Init.
    static const std::optional<Table>& DefaultTable();

    static void OnLogCallbackHandler(const std::string& condition, const std::string& stacktrace,
                                     engine::LogType type);
    static void OnUnresolvedExceptionHandler(std::exception_ptr error);
    static void ReportCrashlyticsNonFatal(const std::exception& exception);

    // Back to "not started": hooks removed, context forgotten (tests).
    static void Reset();
};

}  // namespace Larkspire::Diagnostics
