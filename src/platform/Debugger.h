#pragma once
// The game's debug facade: logs, and assertions that report and let the game go on. It forwards to
// the installed IDebugger. The platform's DebuggerInstance is installed before any game code runs;
// with none installed (only after SetDebuggerInstance(nullptr)) a call writes
// "----- instance is null !!" and does nothing else.
#include <memory>
#include <string_view>

#include "platform/IDebugger.h"

namespace Larkspire::Diagnostics {

class Debugger {
  public:
    static std::shared_ptr<IDebugger> Instance();
    static void SetDebuggerInstance(std::shared_ptr<IDebugger> instance);

    // Debug lines reach the engine log only while local logging is on (off at start); warnings
    // and errors always do.
    static bool EnableLocalLog();
    static void EnableLocalLog(bool enable);
    static void SetADID(std::string_view adid);

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // A failed assertion becomes an engine-log exception: "[ASSERT]_" + the message with blanks
    // turned into underscores + a line feed + the stack trace (without a message, "[ASSERT]_" and
    // the trace directly). Dropped while the consent gate is closed.
    static void Assert(bool condition);
    static void Assert(bool condition, std::string_view message);
    static void AssertInspector(engine::Component* component);
};

}  // namespace Larkspire::Diagnostics
