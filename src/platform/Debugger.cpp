#include "platform/Debugger.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Larkspire::Diagnostics {
namespace {

bool& LocalLog() {
    static bool enabled = true;
    return enabled;
}

}  // namespace

bool Debugger::EnableLocalLog() {
    return LocalLog();
}

void Debugger::EnableLocalLog(bool enable) {
    LocalLog() = enable;
}

void Debugger::Log(std::string_view message) {
    if (LocalLog()) engine::Log::Info(message);
}

void Debugger::LogWarning(std::string_view message) {
    engine::Log::Warning(message);
}

void Debugger::LogError(std::string_view message) {
    engine::Log::Error(message);
}

void Debugger::Assert(bool condition) {
    Assert(condition, {});
}

void Debugger::Assert(bool condition, std::string_view message) {
    if (condition) return;
    std::string text = "[ASSERT]_";
    text += message;
    std::replace(text.begin(), text.end(), ' ', '_');
    std::string trace = engine::Log::CurrentStackTrace(2);
    text += '\n';
    text += trace;
    engine::Log::Write(engine::LogType::Exception, text, trace);
}

}  // namespace Larkspire::Diagnostics
