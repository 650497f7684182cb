/*
 * Turns a distance in time into short English text and finds the midnight at which a week begins.
 * GetFriendlyRelativeTime measures against the UTC clock, while ToRelativeDate with a moment
 * measures against the local clock and hands the signed span to its overload, so passing the wrong
 * kind of moment shifts the result by the zone offset. Both texts come from a ladder of upper
 * bounds tested from small to large; each step relies on the earlier ones having failed, so their
 * order matters.
 */
#include "platform/DateTimeHelper.h"

#include <cmath>

#include "engine/core/Time.h"

namespace Larkspire {
namespace {

using namespace std::chrono;

std::string Num(long long n) {
    return std::to_string(n);
}

// Halves go to the even number, as the texts always did.
long long RoundEven(double v) {
    // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<long long>(std::nearbyint(v));
}

}  // namespace

std::string DateTimeHelper::GetFriendlyRelativeTime(engine::SystemTime dateTime) {
    const engine::SystemTime now = engine::Time::UtcNow();
    if (now == dateTime) return "Right Now!";
    const bool past = now >= dateTime;
    // The span is made non-negative here, so one set of bounds serves both directions and only the
    // wording depends on past.
    const Span span = past ? now - dateTime : dateTime - now;
    // The fractional seconds choose the step and the truncated parts supply the number: 150.9 s
    // passes the two-minute bound and prints minutesPart 2.
    const double s = duration<double>(span).count();
    const long long totalSeconds = duration_cast<seconds>(span).count();
    const long long secondsPart = totalSeconds % 60;
    const long long minutesPart = (totalSeconds / MINUTE) % 60;
    const long long hoursPart = (totalSeconds / HOUR) % 24;
    const long long days = duration_cast<std::chrono::days>(span).count();

    if (s < MINUTE) {
        if (past) return secondsPart == 1 ? "One Second Ago" : Num(secondsPart) + " Seconds Ago";
        return "in " + (secondsPart == 1 ? std::string("one second") : Num(secondsPart) + " seconds");
    }
    if (s < 2 * MINUTE) return past ? "A Minute Ago" : "In A Minute";
    if (s < 45 * MINUTE)
        return past ? Num(minutesPart) + " Minutes Ago" : "In " + Num(minutesPart) + " Minutes";
    if (s < 90 * MINUTE) return past ? "An Hour Ago" : "In An Hour";
    if (s < 24 * HOUR) return past ? Num(hoursPart) + " Hours Ago" : "In " + Num(hoursPart) + " Hours";
    if (s < 48 * HOUR) return past ? "Yesterday" : "Tomorrow";
    if (s < 30 * DAY) return past ? Num(days) + " Days Ago" : "In " + Num(days) + " Days";
    if (s < 12 * MONTH) {
        const long long m = days / 30;
        if (past) return m < 2 ? "One Month Ago" : Num(m) + " Months Ago";
        return m <= 1 ? "In One Month" : "In " + Num(m) + " Months";
    }
    // The month step ends at 12 * 30 = 360 days, so 360 to 364 days arrive here with y = 0. The
    // tests below therefore take 0 and 1 together as one year.
    const long long y = days / 365;
    if (past) return y < 2 ? "One Year Ago" : Num(y) + " Years Ago";
    return y <= 1 ? "In One Year" : "In " + Num(y) + " Years";
}

std::string DateTimeHelper::ToRelativeDate(engine::SystemTime input) {
    return ToRelativeDate(engine::Time::LocalNow() - input);
}

std::string DateTimeHelper::ToRelativeDate(Span oSpan) {
    // Minutes with their sign: a negative span lies ahead and gets the suffix, a positive one gets
    // none.
    double t = duration<double, std::ratio<60>>(oSpan).count();
    std::string suffix;
    if (t < 0) {
        t = static_cast<float>(std::fabs(t));
        suffix = " from Now";
    }
    // Taken from the signed span again, hence the second fabs: -150 minutes gives 2.5 hours, which
    // rounds to "2 Hrs from Now".
    const double hours = std::fabs(duration<double, std::ratio<3600>>(oSpan).count());
    const double days = std::fabs(duration<double, std::ratio<86400>>(oSpan).count());
    std::string text;
    // Bounds are in minutes: 1440 is one day, 43200 is 30 days, 525600 is 365 days.
    if (t < 0.75)
        text = "Seconds";
    else if (t < 1.5)
        text = "1 Min";
    else if (t < 45)
        text = Num(RoundEven(t)) + " Min";
    else if (t < 90)
        text = "1 Hr";
    else if (t < 1440)
        text = Num(RoundEven(hours)) + " Hrs";
    else if (t < 2880)
        text = "1 Day";
    else if (t < 43200)
        text = Num(static_cast<long long>(std::floor(days))) + " Days";
    else if (t < 86400)
        text = "a Month";
    else if (t < 525600)
        text = Num(static_cast<long long>(std::floor(days / 30))) + " Months";
    else if (t < 1051200)
        text = "a Year";
    else
        text = Num(static_cast<long long>(std::floor(days / 365))) + " Years";
    return text + suffix;
}

engine::SystemTime DateTimeHelper::StartOfWeek(engine::SystemTime dt, DayOfWeek startOfWeek) {
    const auto midnight = floor<std::chrono::days>(dt);
    const int dayOfWeek = static_cast<int>(weekday(midnight).c_encoding());  // Sunday 0
    int d = dayOfWeek - static_cast<int>(startOfWeek);
    // Negative when the week's first day has a higher number than dt's day: Sunday (0) with a
    // Monday start (1) gives -1, then 6, which leads back to the Monday six days earlier.
    if (d < 0) d += 7;
    return midnight - std::chrono::days(d);
}

}  // namespace Larkspire
