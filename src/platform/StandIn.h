#pragma once
// The shared record of calls into subsystems whose own code is not here yet. Each first cut writes
// one log line "stand-in: Class::Op ARGS" (ARGS a JSON array, then " -> RESULT" when the call
// answers) and appends the same text to a record that tests read and clear.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

class StandIn {
  public:
    // Logs and records the call; answers the line without its "stand-in: " prefix.
    static std::string Call(std::string_view op, const engine::Value::Array& args = {});
    static std::string Call(std::string_view op, const engine::Value::Array& args,
                            const engine::Value& result);

    // "Class::Op ARGS[ -> RESULT]", oldest first.
    static const std::vector<std::string>& Calls();
    // The recorded calls of one operation ("AdManager::Run").
    static std::vector<std::string> CallsOf(std::string_view op);
    static void Clear();
};
