#pragma once
// What the debug facade forwards to. The platform installs DebuggerInstance; tests may install
// their own.
#include <string_view>

namespace engine {
class Component;
}

namespace Larkspire::Diagnostics {

class IDebugger {
  public:
    virtual ~IDebugger() = default;
    virtual bool EnableLocalLog() = 0;
    virtual void EnableLocalLog(bool value) = 0;
    virtual void SetADID(std::string_view adid) = 0;
    virtual void Assert(bool condition) = 0;
    virtual void Assert(bool condition, std::string_view message) = 0;
    virtual void AssertInspector(engine::Component* component) = 0;
    virtual void Log(std::string_view message) = 0;
    virtual void LogWarning(std::string_view message) = 0;
    virtual void LogError(std::string_view message) = 0;
};

}  // namespace Larkspire::Diagnostics
