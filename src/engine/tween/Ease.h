#pragma once
// Easing curves (the classic Penner set) mapping a tween's elapsed time to its progress.
#include <cstdint>

namespace engine {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

// Game code often asks for "the default ease" without naming one; this is it, for every tween
// that is not told otherwise (sequences excepted: they run their timeline linearly).
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Back eases read this as their overshoot, elastic ones as their amplitude.
inline constexpr float kDefaultOvershoot = 1.70158f;

// Progress for `time` seconds into `duration` (0 at the start, 1 at the end; Back and Elastic
// leave [0, 1] in between). Elastic takes its period in seconds; 0 means 0.3 of the duration
// (0.45 for InOutElastic). An amplitude below 1 is raised to 1.
double EaseValue(Ease ease, double time, double duration, double overshootOrAmplitude = kDefaultOvershoot,
                 double period = 0);

// One ease with its parameters worked out for one duration, for tweens that evaluate it every frame.
struct EaseCurve {
    Ease ease = kDefaultEase;
    double duration = 0;
    double amplitude = kDefaultOvershoot;  // Back: the overshoot
    double period = 0;
    double shift = 0;
    double inverseDuration = 0;  // a multiply per frame instead of a divide

    static EaseCurve Make(Ease ease, double duration, double overshootOrAmplitude = kDefaultOvershoot,
                          double period = 0);
    double operator()(double time) const;
};

const char* EaseName(Ease ease);

}  // namespace engine
