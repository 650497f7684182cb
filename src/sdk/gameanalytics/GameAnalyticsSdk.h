#pragma once
// The second game-analytics service: its start, design events (a colon-separated id with an optional number),
// progression events (a status and up to three names), resource, business and ad events. The
// desktop's appends one JSON line per event to gameanalytics.log in the data folder; the recording
// fake keeps them in order for tests. Nothing goes over the network.
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
// "Clicked", "Show", "FailedShow", "RewardReceived", ...; "Interstitial", "RewardedVideo", "Banner", ...
const char* GAAdActionName(GAAdAction action);
const char* GAAdTypeName(GAAdType type);

enum class GAProgressionStatus { Undefined, Start, Complete, Fail };
enum class GAResourceFlowType { Undefined, Source, Sink };
// "Start", "Complete", "Fail"; "Source", "Sink"
const char* GAProgressionStatusName(GAProgressionStatus status);
const char* GAResourceFlowTypeName(GAResourceFlowType flow);

class GameAnalyticsSdk {
  public:
    virtual ~GameAnalyticsSdk() = default;
    // Starts the service (the director, once the play scene is made).
    virtual void Initialize() = 0;
    virtual void AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                            const std::string& placement) = 0;
    virtual void AddDesignEvent(const std::string& id, std::optional<double> value) = 0;
    virtual void AddProgressionEvent(GAProgressionStatus status, const std::vector<std::string>& names) = 0;
    virtual void AddResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) = 0;
    // A purchase for real money: amount in cents.
    virtual void AddBusinessEvent(const std::string& currency, long long amount, const std::string& itemType,
                                  const std::string& itemId, const std::string& cartType) = 0;

    // The installed service; a FileGameAnalytics until something else is installed.
    static std::shared_ptr<GameAnalyticsSdk> Current();
    static void Install(std::shared_ptr<GameAnalyticsSdk> service);
};

// {"time", "kind": "ad", "action", "adType", "sdkName", "placement"} lines.
class FileGameAnalytics : public GameAnalyticsSdk {
  public:
    explicit FileGameAnalytics(std::filesystem::path file = {});
    void Initialize() override;
    void AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                    const std::string& placement) override;
    void AddDesignEvent(const std::string& id, std::optional<double> value) override;
    void AddProgressionEvent(GAProgressionStatus status, const std::vector<std::string>& names) override;
    void AddResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;
    void AddBusinessEvent(const std::string& currency, long long amount, const std::string& itemType,
                          const std::string& itemId, const std::string& cartType) override;

  private:
    // {"time", "kind", ...members} as one line.
    void Append(const std::string& kind, const nlohmann::ordered_json& members);
    std::mutex mutex_;
    std::filesystem::path file_;
    bool failed_ = false;
};

class RecordingGameAnalytics : public GameAnalyticsSdk {
  public:
    struct AdEvent {
        GAAdAction action;
        GAAdType type;
        std::string sdkName, placement;
        bool operator==(const AdEvent&) const = default;
    };
    void Initialize() override;
    void AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                    const std::string& placement) override;
    void AddDesignEvent(const std::string& id, std::optional<double> value) override;
    void AddProgressionEvent(GAProgressionStatus status, const std::vector<std::string>& names) override;
    void AddResourceEvent(GAResourceFlowType flow, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;
    void AddBusinessEvent(const std::string& currency, long long amount, const std::string& itemType,
                          const std::string& itemId, const std::string& cartType) override;
    std::vector<AdEvent> AdEvents() const;
    // The start and every other event as one line: "initialize", "design clearinfo:-1:001_x:057", "design id 5",
    // "progression Start 001_x 057", "resource Source coin 5 booster hammer", "business USD 499 a b iap".
    std::vector<std::string> Events() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<AdEvent> events_;
    std::vector<std::string> lines_;
};

}  // namespace sdk
