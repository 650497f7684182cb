#pragma once
// The utility module's screen lock: every operation forwards to the core screen lock, which is not
// counted (the first Unlock releases every Lock). The page and popup changes lock through it.
#include <string>

namespace OrvModule::Utility {

class ScreenLock {
  public:
    static bool IsLock();
    static std::string Text();
    static void Text(const std::string& text);
    // No curtain, no message: input is blocked all the same.
    static void Lock();
    // With the curtain, the message "Loading...".
    static void Lock(bool enableCurtain);
    // With the curtain and that message.
    static void Lock(const std::string& message);
    static void Lock(const char* message) { Lock(std::string(message)); }
    static void Lock(bool enableCurtain, const std::string& message);
    static void Unlock();
};

}  // namespace OrvModule::Utility
