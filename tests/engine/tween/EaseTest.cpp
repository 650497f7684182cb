/*
 * Evaluates the easing curves as pure functions of time, duration, amplitude and period, without
 * an engine or a running tween. One test sweeps a list of curves for what they share, the end
 * values and the handling of times out of range. The other compares single points with values
 * worked out from the closed forms, so a curve with correct ends but a wrong shape is still
 * caught.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

using engine::Ease;
using engine::EaseValue;

namespace {

constexpr double kPi = std::numbers::pi;

// Kept by hand: a curve added to the enum is not swept until it is listed here too.
constexpr Ease kAll[] = {
    Ease::Linear,       Ease::InSine,   Ease::OutSine,   Ease::InOutSine,   Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic,  Ease::OutCubic,  Ease::InOutCubic,  Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint,  Ease::OutQuint,  Ease::InOutQuint,  Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,   Ease::OutCirc,   Ease::InOutCirc,   Ease::InBack,    Ease::OutBack,
    Ease::InOutBack,    Ease::InBounce, Ease::OutBounce, Ease::InOutBounce, Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic,
};

TEST(Ease, EveryCurveRunsFromZeroToOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(engine::EaseName(e));
        EXPECT_NEAR(EaseValue(e, 0, 0.8), 0, 1e-9);
        EXPECT_NEAR(EaseValue(e, 0.8, 0.8), 1, 1e-9);
        // Past either end the curve holds its end value; a zero duration is already done.
        EXPECT_NEAR(EaseValue(e, 2, 0.8), 1, 1e-9);
        // Time 0 would normally give 0, but with a zero duration the end value wins, and no 0 / 0
        // may come out.
        EXPECT_EQ(EaseValue(e, 0, 0), 1);
    }
}

TEST(Ease, MatchesTheClosedFormsAtFixedTimes) {
    // The usual overshoot constant of the Back curves, passed as the amplitude. Curves such as
    // Linear or Quad give the plain polynomial value whatever it is.
    const double s = 1.70158;
    // Time and duration are in the same unit, and the curve sees their ratio: InCubic at 1 of 2 is
    // 0.5 cubed, 0.125. In curves mirror Out curves, so InBounce at 0.25 is 1 minus OutBounce at
    // 0.75, 1 - 0.97265625 = 0.02734375.
    struct Case {
        Ease ease;
        double time, duration, amplitude, period, expected;
    } cases[] = {
        {Ease::Linear, 0.25, 1, s, 0, 0.25},
        {Ease::InQuad, 0.5, 1, s, 0, 0.25},
        {Ease::OutQuad, 0.5, 1, s, 0, 0.75},
        {Ease::InOutQuad, 0.25, 1, s, 0, 0.125},
        {Ease::InCubic, 1, 2, s, 0, 0.125},
        {Ease::OutCubic, 0.5, 1, s, 0, 0.875},
        {Ease::InOutCubic, 0.25, 1, s, 0, 0.0625},
        {Ease::InQuart, 0.5, 1, s, 0, 0.0625},
        {Ease::OutQuart, 0.5, 1, s, 0, 0.9375},
        {Ease::InSine, 0.5, 1, s, 0, 1 - std::cos(kPi / 4)},
        {Ease::OutExpo, 0.5, 1, s, 0, 1 - std::pow(2, -5)},
        {Ease::OutCirc, 0.5, 1, s, 0, std::sqrt(0.75)},
        {Ease::InBack, 0.5, 1, s, 0, 0.25 * ((s + 1) * 0.5 - s)},
        {Ease::OutBack, 0.5, 1, s, 0, 1.0876975},
        {Ease::InOutBack, 0.25, 1, s, 0, -0.09968184375},
        {Ease::OutBounce, 0.5, 1, s, 0, 0.765625},
        {Ease::InBounce, 0.25, 1, s, 0, 0.02734375},
        // Amplitude below 1 is raised to 1 with a quarter-period shift.
        {Ease::OutElastic, 0.5, 1, 0.8, 0.625,
         1 + std::pow(2, -5) * std::sin((0.5 - 0.625 / 4) * 2 * kPi / 0.625)},
        // Amplitude above 1 shifts by p/(2 pi) asin(1/a); the period is in seconds.
        {Ease::OutElastic, 0.39, 1.3, 1.2, 0.15, 1.0523905458179053},
        // Period 0 is 0.3 of the duration.
        {Ease::InElastic, 1.5, 2, s, 0, -0.12237891679133542},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(engine::EaseName(c.ease)) + " at " + std::to_string(c.time));
        EXPECT_NEAR(EaseValue(c.ease, c.time, c.duration, c.amplitude, c.period), c.expected, 1e-9);
    }
}

}  // namespace
