#pragma once
// Timer names for TimerManager; the game declares its own as static instances of a derived class.
#include <cstddef>
#include <functional>

#include "modules/core/EnumAlt.h"

namespace OrvModule::TimeUtility {

class TimerType : public Core::EnumAlt<TimerType> {
  public:
    TimerType(int32_t val, std::string name) : EnumAlt(val, std::move(name)) {}
};

}  // namespace OrvModule::TimeUtility

template <>
struct std::hash<OrvModule::TimeUtility::TimerType> {
    size_t operator()(const OrvModule::TimeUtility::TimerType& t) const noexcept {
        return std::hash<int32_t>{}(t.GetHashCode());
    }
};
