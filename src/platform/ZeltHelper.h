#pragma once
// The event log's main door: events with values, item movements, and the timing of one stage at a
// time. It forwards to a logger that the registered factory makes on first use; the component
// (on the platform's persistent holder) initialises the logger and passes it the app's pause and
// quit.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Value.h"
#include "platform/ILogger.h"

class ZeltHelper : public engine::Component {
  public:
    using Factory = std::function<std::unique_ptr<ILogger>()>;

    // The factory slot; the logger class registers itself here before the first scene.
    static Factory& CreateInstance();
    // The component, once created.
    static ZeltHelper* Instance();

    static void logEvent(const std::string& eventName, const std::vector<engine::Value>& ps = {});
    static void logItemUse(const std::string& item, int count, int total, const std::string& where,
                           float unitPrice);
    static void logItemBuy(const std::string& item, int count, int total, const std::string& where,
                           float unitPrice);
    static void logItemEarn(const std::string& item, int count, int total, const std::string& where,
                            float unitPrice);
    static void startStageEvent(const std::string& stage);
    static void endStageEvent(bool state, int starCount, float narrowness);

    static std::string StageName();
    static void AdRevision(const std::string& revision);
    static std::string Version();
    static void Version(const std::string& version);
    // Reaches the logger only when one exists or can be made.
    static void Prefix(const std::string& prefix);
    static std::string Prefix();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;
    std::string TypeName() const override { return "ZeltHelper"; }

    // Drops the logger and the factory (tests).
    static void Reset();

  private:
    static ILogger* Logger();
};
