/*
 * Hands vibration to the device through one shared instance, whose support flag stays false until
 * Initialize() has asked the device for a vibrator.
 */
#include "modules/sound/Vibration.h"

#include "sdk/device/Vibrator.h"

namespace OrvModule::LSSound {

Vibration& Vibration::Instance() {
    static VibrationAndroid instance;
    return instance;
}

void VibrationAndroid::Initialize() {
    isHapticSupported = sdk::Vibrator::Current()->HasVibrator();
}

void VibrationAndroid::Vibrate(int64_t androidMillisecs, IOSVibrationType) {
    sdk::Vibrator::Current()->Vibrate(androidMillisecs);
}

}  // namespace OrvModule::LSSound
