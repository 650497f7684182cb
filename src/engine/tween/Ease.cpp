/*
 * Computes easing curves from elapsed time. EaseCurve::Make settles the parameters that depend on
 * the duration, and the call operator then turns a time into progress, clamping it to the duration
 * first. EaseValue does both for a single use.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <iterator>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTwoPi = 2 * std::numbers::pi;

double OutBounce(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double InBounce(double t) {
    return 1 - OutBounce(1 - t);
}

}  // namespace

double EaseValue(Ease ease, double time, double duration, double a, double p) {
    return EaseCurve::Make(ease, duration, a, p)(time);
}

EaseCurve EaseCurve::Make(Ease ease, double duration, double a, double p) {
    EaseCurve c{ease, duration, a, p, 0, duration > 0 ? 1 / duration : 0};
    if (ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic) {
        // The period is in seconds, so the default grows with the duration: 0.6 for a 2 second
        // OutElastic, 0.9 for InOutElastic.
        if (c.period == 0) c.period = duration * (ease == Ease::InOutElastic ? 0.45 : 0.3);
        // The phase shift that makes the curve start (or end) at rest.
        if (c.amplitude < 1) {
            // asin takes no argument above 1, so a smaller amplitude is raised to 1, where the
            // formula below would also give a quarter period.
            c.amplitude = 1;
            c.shift = c.period / 4;
        } else {
            c.shift = c.period / kTwoPi * std::asin(1 / c.amplitude);
        }
    }
    return c;
}

double EaseCurve::operator()(double time) const {
    // Without a duration there is nothing to interpolate, so the tween counts as finished.
    if (duration <= 0) return 1;
    double t = time * inverseDuration;
    if (t <= 0) t = 0;
    // Clamping gives exact 0 and 1, which the equality tests in the cases below rely on.
    if (t >= 1) t = 1;
    const double a = amplitude, p = period;
    double s = a;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            // cos(kPi / 2) comes out as a tiny positive number, not 0, so the end is returned
            // exactly.
            return t == 1 ? 1 : 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return t == 1 ? 1 : -0.5 * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return -t * (t - 2);
        case Ease::InOutQuad:
            // The InOut cases double t so that each half runs its own curve over a full unit. For
            // t = 0.75, t becomes 1.5, then 0.5, and the result is 0.875.
            t *= 2;
            if (t < 1) return 0.5 * t * t;
            t -= 1;
            return -0.5 * (t * (t - 2) - 1);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            t -= 1;
            return t * t * t + 1;
        case Ease::InOutCubic:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t + 2);
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart:
            t -= 1;
            return -(t * t * t * t - 1);
        case Ease::InOutQuart:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t;
            t -= 2;
            return -0.5 * (t * t * t * t - 2);
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint:
            t -= 1;
            return t * t * t * t * t + 1;
        case Ease::InOutQuint:
            t *= 2;
            if (t < 1) return 0.5 * t * t * t * t * t;
            t -= 2;
            return 0.5 * (t * t * t * t * t + 2);
        case Ease::InExpo:
            // The formula gives 1/1024 at t = 0, so the start needs its own case.
            return t == 0 ? 0 : std::exp2(10 * (t - 1));
        case Ease::OutExpo:
            return t == 1 ? 1 : 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            if (t == 0 || t == 1) return t;
            t *= 2;
            if (t < 1) return 0.5 * std::exp2(10 * (t - 1));
            return 0.5 * (2 - std::exp2(-10 * (t - 1)));
        case Ease::InCirc:
            return -(std::sqrt(1 - t * t) - 1);
        case Ease::OutCirc:
            t -= 1;
            return std::sqrt(1 - t * t);
        case Ease::InOutCirc:
            t *= 2;
            if (t < 1) return -0.5 * (std::sqrt(1 - t * t) - 1);
            t -= 2;
            return 0.5 * (std::sqrt(1 - t * t) + 1);
        case Ease::InBack:
            // With the default overshoot the curve dips to about -0.1 near t = 0.42 before it
            // rises.
            return t * t * ((s + 1) * t - s);
        case Ease::OutBack:
            t -= 1;
            return t * t * ((s + 1) * t + s) + 1;
        case Ease::InOutBack:
            // Each half is scaled by 0.5, which would shrink the overshoot as well; the larger s
            // keeps the dip near -0.1 for the default.
            s *= 1.525;
            t *= 2;
            if (t < 1) return 0.5 * (t * t * ((s + 1) * t - s));
            t -= 2;
            return 0.5 * (t * t * ((s + 1) * t + s) + 2);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? InBounce(t * 2) * 0.5 : OutBounce(t * 2 - 1) * 0.5 + 0.5;
        case Ease::InElastic: {
            if (t == 0 || t == 1) return t;
            t -= 1;
            // t now runs from -1 to 0 and is turned back into seconds, the unit of shift and
            // period. The exponential makes the swings grow towards the end.
            return -(a * std::exp2(10 * t) * std::sin((t * duration - shift) * kTwoPi / p));
        }
        case Ease::OutElastic: {
            if (t == 0 || t == 1) return t;
            return a * std::exp2(-10 * t) * std::sin((t * duration - shift) * kTwoPi / p) + 1;
        }
        case Ease::InOutElastic: {
            if (t == 0 || t == 1) return t;
            // t now runs from -1 to 1 and its sign picks the half; both halves give 0.5 at the
            // middle.
            t = t * 2 - 1;
            double wave = std::sin((t * duration - shift) * kTwoPi / p);
            if (t < 0) return -0.5 * a * std::exp2(10 * t) * wave;
            return 0.5 * a * std::exp2(-10 * t) * wave + 1;
        }
    }
    // Reached only by a value outside the enum, which then behaves as Linear.
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's value, so the names must stay in the order of Ease.
    static constexpr const char* kNames[] = {
        "Linear",    "InSine",     "OutSine",      "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",       "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",      "InOutBack", "InBounce",  "OutBounce",  "InOutBounce",
        "InElastic", "OutElastic", "InOutElastic",
    };
    auto i = static_cast<size_t>(ease);
    return i < std::size(kNames) ? kNames[i] : "?";
}

}  // namespace engine
