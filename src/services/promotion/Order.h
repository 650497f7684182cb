#pragma once
// One entry of the advertising order list: an ad kind with its network and ad unit key.
#include <optional>
#include <string>
#include <vector>

#include "services/AdManager.h"

namespace Larkspire::Promotion {

class Order {
  public:
    // The type name is read by its exact, case-sensitive name; another name is NONE.
    Order(std::string network, const std::string& typeName,
          std::optional<std::vector<std::string>> placementIds, std::string key);

    // The kind of an exact type name ("VIDEO"); none for another text.
    static std::optional<AdManager::AdType> ParseAdType(const std::string& name);

    std::string adNetwork;
    AdManager::AdType adType = AdManager::AdType::NONE;
    std::string primaryKey;
    std::optional<std::vector<std::string>> placementID;
};

}  // namespace Larkspire::Promotion
