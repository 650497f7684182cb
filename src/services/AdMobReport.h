#pragma once
// What the three ad-network fronts share: the ad request with its "npa" extra, the adapter name
// rule, the three report sinks of an ad state (event log, attribution, game analytics) and the
// revenue accounting of a paid report.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "sdk/ads/AdTypes.h"
#include "sdk/gameanalytics/GameAnalyticsSdk.h"
#include "platform/TaskManager.h"
#include "services/AdManager.h"
#include "services/promotion/Interstitial.h"
#include "services/promotion/Video.h"

namespace Larkspire::Promotion {

// "None", "Init", "Loading", "Loaded", "Show".
const char* StatusName(Video::Status status);
const char* StatusName(Interstitial::Status status);

class AdMobReport {
  public:
    // Hands an action to the main thread from any thread; it runs at the next drain unless the
    // front owning life is gone by then.
    using Post = std::function<void(std::function<void()>)>;
    static Post MainThreadPoster(const std::shared_ptr<char>& life) {
        std::weak_ptr<char> weak = life;
        return [weak](std::function<void()> act) {
            TaskManager::ExecuteOnMainThread([weak, act = std::move(act)] {
                if (!weak.expired()) act();
            });
        };
    }

    // "npa" "1" for a device in a consent country whose player has not agreed to targeted ads,
    // else "0".
    static sdk::AdRequest Request();

    // The order's network when it is not "admob", else the SDK's adapter class name.
    static std::string AdapterName(const std::string& networkInConfig, const std::string& sdkAdapter);

    // "INTERSTITIAL", "VIDEO", "BANNER".
    static const char* KindName(AdManager::AdType kind);

    // The event log's "impression" (status, zone, adapter, kind) then the attribution
    // "impression" (ad_status, ad_zone, ad_network, ad_type), both for one ad state.
    static void ImpressionLog(const std::string& status, const std::string& zone, const std::string& adapter,
                              AdManager::AdType kind);
    static void ImpressionAttribution(const std::string& status, const std::string& zone,
                                      const std::string& adapter, const std::string& adType);
    // The "delay" pair: the seconds go to the event log as a float and to attribution as text.
    static void DelayLog(const std::string& zone, const std::string& adapter, AdManager::AdType kind,
                         float seconds);
    static void DelayAttribution(const std::string& zone, const std::string& adapter, const std::string& adType,
                                 float seconds);
    static void Clicked(const std::string& adType, const std::string& adapter, const std::string& zone);
    static void GameAnalytics(sdk::GAAdAction action, sdk::GAAdType type, const std::string& adapter,
                              const std::string& placement);

    // The revenue of a paid report in single precision: micros × 0.000001.
    static float Revenue(int64_t micros);
    // The revenue to three decimal places, halves to the even neighbour, in single precision.
    static float Rounded(float revenue);
    // A float as C# writes it: the shortest decimal text that reads back as the same float.
    static std::string Text(float value);

    // The paid report's attribution event and the counters with their user properties; the
    // reward counters for rewarded videos only. Main thread.
    static void Paid(const std::string& className, const std::string& sdkAdapter, const sdk::AdValue& value,
                     AdManager::AdType kind);
};

}  // namespace Larkspire::Promotion
