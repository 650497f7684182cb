/*
 * Measures the time left until a destination moment against the device's local clock and renders
 * it as text. Nothing ticks: IsDone, Span and DisplayByFormat read the clock anew on each call, so
 * two calls in a row can differ.
 */
#include "modules/utility/Timer.h"

#include <cstdlib>

#include "engine/core/DateFormat.h"
#include "engine/core/Time.h"

namespace OrvModule::Utility {
namespace {

// Pads the digits before adding the sign, so -5 with two digits becomes "-05".
std::string Padded(long long value, size_t digits) {
    std::string text = std::to_string(std::llabs(value));
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

}  // namespace

std::string Timer::DestTimeString() const {
    return engine::DateFormat::FormatUtc(destTime_, kDestTimePattern);
}

bool Timer::IsDone() const {
    // The destination moment itself already counts as done.
    return destTime_ <= engine::Time::LocalNow();
}

// Turns negative once the destination has passed.
std::chrono::milliseconds Timer::Span() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(destTime_ - engine::Time::LocalNow());
}

std::string Timer::DisplayByFormat(std::string_view formatString) const {
    long long total = Span().count() / 1000;  // toward zero, as the components of a span are
    // Hours wrap at 24 and whole days are not shown: 30 hours left gives 6, 0, 0.
    const long long parts[3] = {total / 3600 % 24, total / 60 % 60, total % 60};
    std::string out;
    for (size_t i = 0; i < formatString.size(); ++i) {
        char c = formatString[i];
        // A doubled brace stands for one literal brace; the second is skipped.
        if ((c == '{' || c == '}') && i + 1 < formatString.size() && formatString[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        // Only an opening brace looks for a partner; without one, or for a single closing brace,
        // the character is copied as it is.
        size_t close = c == '{' ? formatString.find('}', i) : std::string_view::npos;
        if (close == std::string_view::npos) {
            out += c;
            continue;
        }
        std::string_view item = formatString.substr(i + 1, close - i - 1);
        std::string_view spec;
        if (size_t colon = item.find(':'); colon != std::string_view::npos) {
            spec = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        // Items 0, 1 and 2 are hours, minutes and seconds; any other item is copied through with
        // its braces.
        if (item.size() != 1 || item[0] < '0' || item[0] > '2') {
            out.append(formatString.substr(i, close - i + 1));
        } else {
            // Only a "d" spec sets a minimum width: "{1:d2}" with 5 minutes gives "05", "{1}"
            // gives "5".
            size_t digits = 0;
            if (!spec.empty() && (spec[0] == 'd' || spec[0] == 'D'))
                digits = static_cast<size_t>(std::atoi(std::string(spec.substr(1)).c_str()));
            out += Padded(parts[item[0] - '0'], digits);
        }
        i = close;
    }
    return out;
}

}  // namespace OrvModule::Utility
