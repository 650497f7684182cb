#pragma once
// eventlog.log in the data folder: one JSON line per event of the two event loggers, in place of
// the collection endpoints the query texts were assembled for:
// {"time","kind":"event","logger":"ZeltHelper"|"ZeltLight","name","values":[texts],"query"}.
#include <string>
#include <vector>

class EventLogFile {
  public:
    static constexpr const char* kFileName = "eventlog.log";

    static void Append(const std::string& logger, const std::string& name,
                       const std::vector<std::string>& values, const std::string& query);
};
