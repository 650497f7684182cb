#pragma once
// The advertising configuration: which ad kinds exist under which ad unit keys (the order list,
// shipped as the resource "adconfig.android") and where and how often interstitials may appear
// (the zone list: the resource "InterstitialZone", cached under the preference "InterstitialZone"
// and replaced by the remote value "adconfig", which takes effect at the next start). Built once,
// when the ad manager is created, then only read.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "services/AdManager.h"
#include "services/promotion/InterstitialZone.h"
#include "services/promotion/Order.h"

namespace sdk {
enum class TaskEnd;
}

namespace Larkspire::Promotion {

class Configuration {
  public:
    static constexpr int ADMANAGER_VERSION = 3;
    static constexpr const char* kOrderResource = "adconfig.android";
    static constexpr const char* kZoneResource = "InterstitialZone";
    static constexpr const char* kZonePrefsKey = "InterstitialZone";
    static constexpr const char* kRemoteKey = "adconfig";

    std::vector<Order> order;
    std::optional<std::vector<InterstitialZone>> zoneList;

    // Reads the order resource, loads the zone list and starts the remote fetch; none without a
    // resource.
    static std::shared_ptr<Configuration> GetConfig();
    // The order list of the text; after a syntax error, as far as it was filled (empty). Entries of
    // another shape are skipped with an error naming their position.
    static std::shared_ptr<Configuration> LoadFromJson(const std::string& json);
    // The text of the order resource; none (with an error) when it is missing.
    static std::optional<std::string> ResourceJson();

    void UpdateZoneList();
    // The app version differs from the "CurrentVersion" last recorded.
    static bool GetVersionChanged();

    // The first zone of that exact name whose When is IN for an entering question, OUT otherwise.
    const InterstitialZone* GetZoneByCondition(const std::string& zone, bool isEnter) const;
    bool IsMatchCondition(const std::string& zoneName, bool isEnter) const {
        return GetZoneByCondition(zoneName, isEnter) != nullptr;
    }
    // None in place of an empty list.
    std::optional<std::vector<Order>> GetOrdersByFilter(
        AdManager::AdType kind, const std::optional<std::string>& network = std::nullopt) const;
    std::string Validate() const;

    // A zone array in any of its stored forms; none (with the error in *error) when the text is not
    // JSON or not an array. Entries of another shape are skipped with an error naming their position.
    struct ZoneParse {
        std::optional<std::vector<InterstitialZone>> zones;
        std::string error;  // the reader's message, with line and column
    };
    static ZoneParse ParseZones(const std::string& text);

  private:
    void UpdateZoneListByPrefs();
    void UpdateZoneListByResource();
    static engine::Routine UpdateZoneListByRemoteConfig();
    static void FetchDataAsync();
    static void FetchComplete(sdk::TaskEnd end);
};

}  // namespace Larkspire::Promotion
