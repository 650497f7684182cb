/*
 * Turns each call into one text line, logs it and appends it to a process-wide list that grows
 * until Clear. Both Call overloads build the line with Head and pass it through Emit, so the log,
 * the record and the return value agree.
 */
#include "platform/StandIn.h"

#include "engine/core/Log.h"
#include "engine/core/ValueJson.h"

namespace {

std::vector<std::string>& Record() {
    static std::vector<std::string> calls;
    return calls;
}

std::string Emit(std::string line) {
    engine::Log::Info("stand-in: " + line);
    Record().push_back(line);
    return line;
}

std::string Head(std::string_view op, const engine::Value::Array& args) {
    return std::string(op) + " " + engine::ValueToJson(engine::Value(args)).dump();
}

}  // namespace

std::string StandIn::Call(std::string_view op, const engine::Value::Array& args) {
    return Emit(Head(op, args));
}

std::string StandIn::Call(std::string_view op, const engine::Value::Array& args,
                          const engine::Value& result) {
    return Emit(Head(op, args) + " -> " + engine::ValueToJson(result).dump());
}

const std::vector<std::string>& StandIn::Calls() {
    return Record();
}

std::vector<std::string> StandIn::CallsOf(std::string_view op) {
    std::vector<std::string> out;
    // The trailing space ends the name, so asking for "AdManager::Run" does not also match
    // "AdManager::RunAll".
    const std::string prefix = std::string(op) + " ";
    for (const auto& c : Record())
        if (c.compare(0, prefix.size(), prefix) == 0) out.push_back(c);
    return out;
}

void StandIn::Clear() {
    Record().clear();
}
