/*
 * Binds every date text to one pattern through DateFormat, and turns a failed parse into a quoted
 * warning and an empty result instead of a default date.
 */
#include "engine/core/Culture.h"

#include "engine/core/DateFormat.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace engine {

std::string Culture::FormatDateTime(SystemTime time) {
    return DateFormat::FormatUtc(time, kDateTimePattern);
}

std::optional<SystemTime> Culture::ParseDateTime(std::string_view text) {
    auto time = DateFormat::ParseUtc(text, kDateTimePattern);
    if (!time)
        Log::Warning("Culture: " + json::Quote(text) + " is not a date in the form " +
                     std::string(kDateTimePattern));
    return time;
}

}  // namespace engine
