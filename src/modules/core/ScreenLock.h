#pragma once
// The process-wide input lock. Locks are not counted: the first Unlock releases every Lock.
#include <string>

namespace OrvModule::Core {

class ScreenLock {
  public:
    static bool IsLock() { return isLock; }
    static void IsLock(bool value) { isLock = value; }
    static std::string Text();
    static void Text(const std::string& text);

    // Invisible: blocks input without curtain or text.
    static void Lock() { Lock(false, ""); }
    static void Lock(bool enableCurtain) { Lock(enableCurtain, "Loading..."); }
    static void Lock(const std::string& message) { Lock(true, message); }
    static void Lock(const char* message) { Lock(true, std::string(message)); }
    static void Lock(bool enableCurtain, const std::string& message);
    static void Unlock();

  private:
    static inline bool isLock = false;
};

}  // namespace OrvModule::Core
