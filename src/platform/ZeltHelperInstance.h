#pragma once
// The event loggers: every event goes to the analytics gateway, a readable debug line and one JSON
// line of eventlog.log. The main logger also times one stage at a time, remembers a stage that was
// interrupted by going to the background (reported at the next stage start when the app was
// killed), and keeps the profile's session statistics at every pause and at quit.
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "platform/ILogger.h"

namespace EventLogText {
// "&e=NAME&v1=A&v2=B": the name and each value's text escaped for a URL query.
std::string Query(const std::string& eventName, const std::vector<std::string>& values);
// HEAD + NAME + " v1:A v2:B".
std::string Debug(const std::string& head, const std::string& eventName,
                  const std::vector<std::string>& values);
std::vector<std::string> Texts(const std::vector<engine::Value>& ps);
}  // namespace EventLogText

class ZeltHelperInstance : public ILogger {
  public:
    static constexpr const char* kInterruptedStageKey = "Zelt.cielp";

    // Puts this class's factory in ZeltHelper's slot (before the first scene).
    static void RegisterFactory();

    const std::string& StageName() const override { return stageName; }
    void AdRevision(const std::string& revision) override { adRevision = revision; }
    void Prefix(const std::string& value) override { prefix = value; }
    const std::string& Prefix() const override { return prefix; }
    const std::string& Version() const override { return version; }
    void Version(const std::string& value) override { version = value; }
    void Init() override;
    void OnApplicationPause(bool pause) override;
    void OnStartSession() override;
    void OnEndSession() override;
    void LogEvent(const std::string& eventName, const std::vector<engine::Value>& ps) override;
    void LogItemUse(const std::string& item, int count, int total, const std::string& where,
                    float unitPrice) override;
    void LogItemBuy(const std::string& item, int count, int total, const std::string& where,
                    float unitPrice) override;
    void LogItemEarn(const std::string& item, int count, int total, const std::string& where,
                     float unitPrice) override;
    void StartStageEvent(const std::string& stage) override;
    void EndStageEvent(bool state, int starCount, float narrowness) override;

    std::string appID, version, OS, deviceModel, formatVersion, stageName;
    double startTime = 0;
    std::string storeType, prefix, adRevision;
    bool loggingStageEvent = false;

  private:
    void LogItem(const char* eventName, const std::string& item, int count, int total,
                 const std::string& where, float unitPrice);
};

class ZeltLightInstance : public ILoggerLight {
  public:
    static void RegisterFactory();

    ZeltLightInstance();
    void Prefix(const std::string& value) override { prefix = value; }
    void LogEvent(const std::string& eventName, const std::vector<engine::Value>& ps) override;

    std::string appID, version, OS, deviceModel, formatVersion, storeType, prefix;
};
