#pragma once
// Vibration for the sound facade: one instance, set up at the facade's start-up, that reaches the
// device's vibrator. The strength type exists for another platform's haptic styles; here, as on
// Android, only the milliseconds count.
#include <cstdint>

namespace OrvModule::LSSound {

class Vibration {
  public:
    enum class IOSVibrationType : int32_t { NONE = -1, LIGHT = 0, MIDIUM = 1, HEAVY = 2 };

    virtual ~Vibration() = default;
    static Vibration& Instance();

    bool IsHapticSupported() const { return isHapticSupported; }
    virtual void Initialize() = 0;
    virtual void Vibrate(int64_t androidMillisecs, IOSVibrationType iosVibrationType) = 0;

  protected:
    bool isHapticSupported = false;
};

// Through the device bridge's vibrator.
class VibrationAndroid : public Vibration {
  public:
    void Initialize() override;
    void Vibrate(int64_t androidMillisecs, IOSVibrationType iosVibrationType) override;
};

}  // namespace OrvModule::LSSound
