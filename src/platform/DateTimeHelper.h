#pragma once
// Short English texts for a moment or a span of time ("5 Minutes Ago", "In 3 Days",
// "2 Hrs from Now") and the start of a week.
#include <chrono>
#include <string>

#include "engine/core/Clock.h"

namespace Larkspire {

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class DateTimeHelper {
  public:
    using Span = engine::SystemTime::duration;

    static constexpr int SECOND = 1;
    static constexpr int MINUTE = 60;
    static constexpr int HOUR = 3600;
    static constexpr int DAY = 86400;
    static constexpr int MONTH = 2592000;

    // `dateTime` (UTC) relative to the current UTC time.
    static std::string GetFriendlyRelativeTime(engine::SystemTime dateTime);
    // The span from the local moment `input` to the current local time.
    static std::string ToRelativeDate(engine::SystemTime input);
    static std::string ToRelativeDate(Span oSpan);
    // Midnight of the latest `startOfWeek` day on or before `dt`.
    static engine::SystemTime StartOfWeek(engine::SystemTime dt, DayOfWeek startOfWeek);
};

}  // namespace Larkspire
