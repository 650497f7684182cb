/*
 * Two abstract contracts for event logging: a full one with session, item and stage events, and a
 * light one reduced to a prefix and named events. No state is kept here, so an implementation
 * decides what it stores and where an event goes.
 */
#pragma once
// The main event logger behind ZeltHelper, and the light one behind ZeltLight.
#include <string>
#include <vector>

#include "engine/core/Value.h"

class ILogger {
  public:
    virtual ~ILogger() = default;
    virtual const std::string& StageName() const = 0;
    virtual void AdRevision(const std::string& revision) = 0;
    // The setter and getter are overloads of one name, so a class that overrides just one of them
    // hides the other from calls made through its own type.
    virtual void Prefix(const std::string& prefix) = 0;
    virtual const std::string& Prefix() const = 0;
    virtual const std::string& Version() const = 0;
    virtual void Version(const std::string& version) = 0;
    virtual void Init() = 0;
    // `pause` is true when the app goes to the background.
    virtual void OnApplicationPause(bool pause) = 0;
    virtual void OnStartSession() = 0;
    virtual void OnEndSession() = 0;
    virtual void LogEvent(const std::string& eventName, const std::vector<engine::Value>& ps) = 0;
    virtual void LogItemUse(const std::string& item, int count, int total, const std::string& where,
                            float unitPrice) = 0;
    virtual void LogItemBuy(const std::string& item, int count, int total, const std::string& where,
                            float unitPrice) = 0;
    virtual void LogItemEarn(const std::string& item, int count, int total, const std::string& where,
                             float unitPrice) = 0;
    virtual void StartStageEvent(const std::string& stage) = 0;
    // Takes no stage name, so an implementation that reports the stage here has to remember it
    // from StartStageEvent.
    virtual void EndStageEvent(bool state, int starCount, float narrowness) = 0;
};

class ILoggerLight {
  public:
    virtual ~ILoggerLight() = default;
    virtual void Prefix(const std::string& prefix) = 0;
    virtual void LogEvent(const std::string& eventName, const std::vector<engine::Value>& ps) = 0;
};
