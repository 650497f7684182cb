#pragma once
// Date-time texts in fixed, locale-independent forms. A pattern is made of the fields yyyy, MM,
// dd, HH, mm, ss and fff (milliseconds); every other character is copied as it stands, so
// "yyyy-MM-dd HH:mm:ss.fff" gives "2024-05-06 10:11:12.345".
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace engine {

class DateFormat {
  public:
    // The time as UTC.
    static std::string FormatUtc(SystemTime time, std::string_view pattern);
    // The time shifted by the device's local offset (the engine clock's).
    static std::string FormatLocal(SystemTime utc, std::chrono::seconds offset, std::string_view pattern);
    // The exact form of the pattern read as UTC: every field its full width of digits, every other
    // character as it stands, month, day and time of day in range. Anything else is none.
    static std::optional<SystemTime> ParseUtc(std::string_view text, std::string_view pattern);
};

}  // namespace engine
