/*
 * Passes each call straight to the core screen lock and holds no state; the shorter Lock overloads
 * only fill in the missing arguments.
 */
#include "modules/utility/ScreenLock.h"

#include "modules/core/ScreenLock.h"

namespace OrvModule::Utility {

using Core = OrvModule::Core::ScreenLock;

bool ScreenLock::IsLock() {
    return Core::IsLock();
}

std::string ScreenLock::Text() {
    return Core::Text();
}

void ScreenLock::Text(const std::string& text) {
    Core::Text(text);
}

void ScreenLock::Lock() {
    Core::Lock(false, "");
}

// A string literal would land here without the header's const char* overload, because
// pointer-to-bool beats a conversion to std::string.
void ScreenLock::Lock(bool enableCurtain) {
    Core::Lock(enableCurtain, "Loading...");
}

void ScreenLock::Lock(const std::string& message) {
    Core::Lock(true, message);
}

void ScreenLock::Lock(bool enableCurtain, const std::string& message) {
    Core::Lock(enableCurtain, message);
}

void ScreenLock::Unlock() {
    Core::Unlock();
}

}  // namespace OrvModule::Utility
