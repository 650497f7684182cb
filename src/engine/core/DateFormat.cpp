/*
 * Writes and reads date texts by walking a pattern from left to right. At each position the walk
 * looks for a field token and otherwise takes the character literally, and both directions know
 * the same seven tokens. All arithmetic is done as UTC; local text is the same formatting applied
 * to a shifted time.
 */
#include "engine/core/DateFormat.h"

#include <cstdio>

namespace engine {
namespace {

// The width is a minimum: 7 with two digits gives "07", and a longer value is not cut.
void Append(std::string& out, long long value, int digits) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%0*lld", digits, value);
    out += buffer;
}

}  // namespace

std::string DateFormat::FormatUtc(SystemTime time, std::string_view pattern) {
    using namespace std::chrono;
    auto ms = time_point_cast<milliseconds>(time);
    // Rounds down, not towards zero, so times before 1970 keep a non-negative time of day: one
    // millisecond before the epoch is 1969-12-31 23:59:59.999.
    auto day = floor<days>(ms);
    year_month_day date{day};
    auto sinceMidnight = ms - day;
    long long h = duration_cast<hours>(sinceMidnight).count();
    long long m = duration_cast<minutes>(sinceMidnight).count() % 60;
    long long s = duration_cast<seconds>(sinceMidnight).count() % 60;
    long long f = sinceMidnight.count() % 1000;

    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        std::string_view rest = pattern.substr(i);
        // Tokens are case-sensitive: MM is the month and mm the minute. A lone M is copied as a
        // literal.
        if (rest.starts_with("yyyy")) {
            Append(out, static_cast<int>(date.year()), 4);
            i += 4;
        } else if (rest.starts_with("fff")) {
            Append(out, f, 3);
            i += 3;
        } else if (rest.starts_with("MM")) {
            Append(out, static_cast<unsigned>(date.month()), 2);
            i += 2;
        } else if (rest.starts_with("dd")) {
            Append(out, static_cast<unsigned>(date.day()), 2);
            i += 2;
        } else if (rest.starts_with("HH")) {
            Append(out, h, 2);
            i += 2;
        } else if (rest.starts_with("mm")) {
            Append(out, m, 2);
            i += 2;
        } else if (rest.starts_with("ss")) {
            Append(out, s, 2);
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::optional<SystemTime> DateFormat::ParseUtc(std::string_view text, std::string_view pattern) {
    using namespace std::chrono;
    struct Field {
        std::string_view token;
        int* target;
    };
    // A field the pattern lacks keeps its value from here, so without fff the milliseconds are 0.
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, milli = 0;
    const Field fields[] = {{"yyyy", &year}, {"fff", &milli}, {"MM", &month}, {"dd", &day},
                            {"HH", &hour},   {"mm", &minute}, {"ss", &second}};
    size_t t = 0;
    for (size_t i = 0; i < pattern.size();) {
        const Field* field = nullptr;
        for (const auto& f : fields)
            if (pattern.substr(i).starts_with(f.token)) {
                field = &f;
                break;
            }
        if (!field) {
            if (t >= text.size() || text[t] != pattern[i]) return std::nullopt;
            ++t;
            ++i;
            continue;
        }
        int value = 0;
        // Takes exactly the token's width: "07" gives 0, then 7, while "7/" fails at the slash.
        for (size_t k = 0; k < field->token.size(); ++k, ++t) {
            if (t >= text.size() || text[t] < '0' || text[t] > '9') return std::nullopt;
            value = value * 10 + (text[t] - '0');
        }
        *field->target = value;
        i += field->token.size();
    }
    // Text left over after the pattern is a failure too.
    if (t != text.size()) return std::nullopt;
    year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    // ok() rejects dates such as 30 February; milliseconds need no check, as three digits cannot
    // pass 999.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return SystemTime(sys_days(date)) + hours(hour) + minutes(minute) + seconds(second) + milliseconds(milli);
}

std::string DateFormat::FormatLocal(SystemTime utc, std::chrono::seconds offset, std::string_view pattern) {
    // The shift may change the date: 23:30 with an offset of 3600 seconds prints 00:30 of the next
    // day.
    return FormatUtc(utc + offset, pattern);
}

}  // namespace engine
