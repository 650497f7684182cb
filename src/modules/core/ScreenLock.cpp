/*
 * Drives the on-screen indicator and keeps a flag that tells whether the lock is on.
 */
#include "modules/core/ScreenLock.h"

#include "modules/core/IndicatorWithMessage.h"

namespace OrvModule::Core {

std::string ScreenLock::Text() {
    return IndicatorWithMessage::Text();
}

void ScreenLock::Text(const std::string& text) {
    IndicatorWithMessage::Text(text);
}

// A second Lock replaces the curtain and message of the first.
void ScreenLock::Lock(bool enableCurtain, const std::string& message) {
    IndicatorWithMessage::Show(enableCurtain, message);
    isLock = true;
}

void ScreenLock::Unlock() {
    IndicatorWithMessage::Hide();
    isLock = false;
}

}  // namespace OrvModule::Core
