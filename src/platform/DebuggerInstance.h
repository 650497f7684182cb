#pragma once
// The platform's debugger: writes to the engine log and, while the consent gate is open and crash
// reporting is usable, to the crash-reporting log.
//
// The consent gate is closed while the device's country needs consent for targeted ads and the
// terms are not agreed; crash reporting is usable once the analytics back end's check passed.
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "platform/IDebugger.h"

namespace Larkspire::Diagnostics {

class DebuggerInstance : public IDebugger {
  public:
    static constexpr const char* assertPrefix = "[ASSERT]_";

    bool EnableLocalLog() override;
    void EnableLocalLog(bool value) override;
    void SetADID(std::string_view adid) override;
    void Assert(bool condition) override;
    void Assert(bool condition, std::string_view message) override;
    void AssertInspector(engine::Component*) override {}
    void Log(std::string_view message) override;
    void LogWarning(std::string_view message) override;
    void LogError(std::string_view message) override;

    // The current stack trace with its first skipLine lines cut off.
    static std::string BuildStackTrace(int skipLine);

    static bool IsConsentGateOpen();
    static bool IsCrashReportingUsable();

    // Start-up hooks: before the first scene a fresh instance is installed; after it has loaded,
    // the crash-report hooks start with the app's identity.
    static void BeforeSceneLoad();
    static void AfterSceneLoad();
    static void RegisterStartupHooks();

    // The engine's one log-message hook, shared by every handler registered here.
    class Application {
      public:
        using LogCallback = void (*)(const std::string& condition, const std::string& stackTrace,
                                     engine::LogType type);
        static void RegisterLogCallback(LogCallback handler, bool reg);
        static size_t HandlerCount();
    };
};

}  // namespace Larkspire::Diagnostics
