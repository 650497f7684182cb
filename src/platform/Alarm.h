#pragma once
// The registry of the local notifications the game schedules: each gets the smallest free index
// (the identity the device knows), "LS_ALARM_" + the game's key remembers a key's index, and
// "Alarm" keeps every entry as JSON so that a later run can cancel an earlier run's notifications.
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace Larkspire {

class Alarm {
  public:
    static constexpr const char* PREFIX = "LS_ALARM_";
    static constexpr const char* kStoreKey = "Alarm";

    struct Entry {
        std::string key;
        int index_ = 0;
        std::string title;
        std::string msg;
        engine::SystemTime date;  // local time
    };

    // Only a time in the future schedules (an earlier notification of the key stays otherwise).
    static void Register(const std::string& key, const std::string& title, const std::string& message,
                         engine::SystemTime alarmTime, bool isSoundEnabled);
    // Cancels the key's notification, schedules one intervalHours from now and stores its index.
    static void Register(const std::string& key, const std::string& title, const std::string& message,
                         double intervalHours, bool isSoundEnabled);
    static void Unregister(const std::string& key);
    static void AllUnregister();
    // Loads the registry from "Alarm" (the class's start runs it once).
    static void Init();
    static int RegisterInternal(const std::string& key, const std::string& title, const std::string& message,
                                engine::SystemTime date, bool isSoundEnabled);
    static void UnregisterInternal(int index);
    static std::vector<Entry> GetUnregisterEntrys(int index);

    static const std::vector<Entry>& Entrys();
    // "Alarm"'s JSON of the entries.
    static std::string ToJson(const std::vector<Entry>& entries);
    // The class starts again at its next use (tests).
    static void Reset();

  private:
    // Cancels the key's notification, schedules one at `date` (local) and stores its index.
    static void RegisterAt(const std::string& key, const std::string& title, const std::string& message,
                           engine::SystemTime date, bool isSoundEnabled);
};

// The bridge to the device's notification class (sdk::LocalNotification).
class AlarmAndroid {
  public:
    static void Register(int index, const std::string& title, const std::string& message, engine::SystemTime date,
                         bool isSoundEnabled);
    static void Unregister(const std::vector<Alarm::Entry>& entries, int index);
    static void AllUnregister(const std::vector<Alarm::Entry>& entries);
    static void Init() {}

    // The desktop shows what has come due: at start-up, then each minute of play.
    static void RegisterStartupHooks();
    static void DeliverDue();
};

}  // namespace Larkspire
