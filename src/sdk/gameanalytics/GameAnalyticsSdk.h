#pragma once
// The second game-analytics service, first cut: its ad events. The desktop's appends one JSON
// line per event to gameanalytics.log in the data folder; the recording fake keeps them for
// tests. Nothing goes over the network.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

enum class GAAdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class GAAdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
// "Clicked", "Show", "FailedShow", "RewardReceived", ...; "Interstitial", "RewardedVideo", "Banner", ...
const char* GAAdActionName(GAAdAction action);
const char* GAAdTypeName(GAAdType type);

class GameAnalyticsSdk {
  public:
    virtual ~GameAnalyticsSdk() = default;
    virtual void AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                            const std::string& placement) = 0;

    // The installed service; a FileGameAnalytics until something else is installed.
    static std::shared_ptr<GameAnalyticsSdk> Current();
    static void Install(std::shared_ptr<GameAnalyticsSdk> service);
};

// {"time", "kind": "ad", "action", "adType", "sdkName", "placement"} lines.
class FileGameAnalytics : public GameAnalyticsSdk {
  public:
    explicit FileGameAnalytics(std::filesystem::path file = {});
    void AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                    const std::string& placement) override;

  private:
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
    void AddAdEvent(GAAdAction action, GAAdType type, const std::string& sdkName,
                    const std::string& placement) override;
    std::vector<AdEvent> AdEvents() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<AdEvent> events_;
};

}  // namespace sdk
