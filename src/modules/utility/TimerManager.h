#pragma once
// Countdown timers kept by key: each is cached and its end saved in the preferences store under
// the caller's key as "yyyy/MM/dd HH:mm:ss". Not to be confused with the named timers of
// OrvModule::TimeUtility.
#include <optional>
#include <string>

#include "modules/utility/Timer.h"

namespace OrvModule::Utility {

class TimerManager {
  public:
    // The cached timer, else the one saved under key; none when nothing readable is saved.
    static std::optional<Timer> Get(const std::string& key);
    static void Save(const std::string& key, const Timer& timer);
    // Forgets the cache (tests; a restart).
    static void ClearCache();
};

}  // namespace OrvModule::Utility
