#pragma once
// The game's debug facade: logs, and assertions that report and let the game go on.
#include <string_view>

namespace Larkspire::Diagnostics {

class Debugger {
  public:
    // Log reaches the engine log only while local logging is on; warnings and errors always do.
    static bool EnableLocalLog();
    static void EnableLocalLog(bool enable);

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // A failed assertion becomes an engine-log exception: "[ASSERT]_" + the message with blanks
    // turned into underscores + a line break + the stack trace.
    static void Assert(bool condition);
    static void Assert(bool condition, std::string_view message);
};

}  // namespace Larkspire::Diagnostics
