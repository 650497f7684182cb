#pragma once
// The one culture every date text of the game is written and read in. Stored dates used to follow
// the device's culture, so a locale change could make a running timer unreadable; a fixed form
// cannot drift. The form is read exactly: a text that does not match is absent, with a warning.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace engine {

class Culture {
  public:
    // The general date-time form: "MM/dd/yyyy HH:mm:ss" (fractions of a second are dropped).
    static constexpr std::string_view kDateTimePattern = "MM/dd/yyyy HH:mm:ss";

    // The time as it stands (no zone conversion: callers pass UTC or local time as they store it).
    static std::string FormatDateTime(SystemTime time);
    // None, with a warning naming the text, unless the text is exactly the form with fields in range.
    static std::optional<SystemTime> ParseDateTime(std::string_view text);
};

}  // namespace engine
