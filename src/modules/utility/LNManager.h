#pragma once
// The local-notification planner: from the settings asset "LocalNotification" it raises one
// OnRegister per notification to schedule (each message every day for registerDays days) and
// OnUnregister to cancel them all. The platform's scheduler listens; nothing in the game does yet.
//
// assets/settings/LocalNotification.json:
//   {"registerDays": 30, "messages": [{"key": "Daily", "hour": 18, "minute": 40,
//     "title": "...", "descriptions": ["...", "..."]}]}
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"

namespace OrvModule::Utility {

class LNMessageData {
  public:
    LNMessageData() = default;
    LNMessageData(std::string key, int32_t hour, int32_t minute, std::string title,
                  std::vector<std::string> descriptions)
        : _key(std::move(key)),
          _hour(hour),
          _minute(minute),
          _title(std::move(title)),
          _descriptions(std::move(descriptions)) {}

    const std::string& Key() const { return _key; }
    int32_t Hour() const { return _hour; }
    int32_t Minute() const { return _minute; }
    const std::string& Title() const { return _title; }
    const std::vector<std::string>& Descriptions() const { return _descriptions; }

  private:
    std::string _key;
    int32_t _hour = 0;
    int32_t _minute = 0;
    std::string _title;
    std::vector<std::string> _descriptions;
};

class LNManager {
  public:
    static constexpr const char* settingsAssetName = "LocalNotification";
    static constexpr const char* settingsPath = "Resources";
    static constexpr const char* settingsAssetExtension = ".asset";
    static constexpr const char* kEnabledKey = "LOCAL_NOTIFICATION";
    static constexpr const char* kLastPushMessageKey = "LAST_PUSH_MESSAGE";

    using RegisterEvent =
        engine::Event<const std::string&, const std::string&, const std::string&, engine::SystemTime>;
    using UnregisterEvent = engine::Event<>;

    // "LOCAL_NOTIFICATION" is 1; a missing key is stored as 1 (flushed) and reads true.
    static bool IsEnabled();
    static void IsEnabled(bool value);
    // (id, title, text, local date-time) per notification.
    static RegisterEvent& OnRegister();
    static UnregisterEvent& OnUnregister();
    // The asset, loaded once; a missing one is empty.
    static LNManager& Instance();
    // Loads the asset again (tests).
    static void Reload();

    // Each message from today (tomorrow once its time of day has passed), texts in turn from a
    // random one; then enables notifications.
    void Register();
    // Each message from tomorrow, texts in turn across calls ("LAST_PUSH_MESSAGE"), escapes
    // decoded; then enables notifications.
    void RegisterInOrder();
    void Unregister();

    int32_t RegisterDays() const { return _registerDays; }
    const std::vector<LNMessageData>& Messages() const { return _messages; }

    // Backslash escapes (\n, \t, \", \\, \uXXXX...) to their characters.
    static std::string Unescape(const std::string& text);

  private:
    void Plan(bool inOrder);

    int32_t _registerDays = 30;
    std::vector<LNMessageData> _messages;
};

}  // namespace OrvModule::Utility
