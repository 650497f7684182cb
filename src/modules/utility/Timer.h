#pragma once
// A countdown to a moment of the device's local time.
#include <chrono>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"

namespace OrvModule::Utility {

class Timer {
  public:
    Timer() = default;
    explicit Timer(engine::SystemTime destTime) : destTime_(destTime) {}
    void Init(engine::SystemTime destTime) { destTime_ = destTime; }

    engine::SystemTime DestTime() const { return destTime_; }
    // "yyyy/MM/dd HH:mm:ss"
    std::string DestTimeString() const;
    static constexpr std::string_view kDestTimePattern = "yyyy/MM/dd HH:mm:ss";
    bool IsDone() const;
    // The end minus the device's local time now (negative once done).
    std::chrono::milliseconds Span() const;
    // Hours, minutes and seconds of the span as "hh:mm:ss"; whole days are not shown.
    std::string Display() const { return DisplayByFormat("{0:d2}:{1:d2}:{2:d2}"); }
    // The three components through a composite format: {0} hours, {1} minutes, {2} seconds, each
    // optionally ":dN" (at least N digits); "{{" and "}}" stand for braces.
    std::string DisplayByFormat(std::string_view formatString) const;

  private:
    engine::SystemTime destTime_{};
};

}  // namespace OrvModule::Utility
