#pragma once
// One entry of the store catalogue: what it costs, how it is sold and what one sale grants.
#include <cstdint>
#include <string>
#include <vector>

namespace Larkspire {

struct InventoryItem;

// Cash2Item: sold for money through the platform store; Action2Item: got by an action message.
enum class ItemType { Cash2Item = 0, Action2Item = 1 };
enum class PriceType { Cash = 0, Action = 1 };
// The platform store's numbering of product kinds.
enum class ProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// Nothing in the game reads it.
struct Price {
    std::string name{};
    std::string priceID{};
};

struct ShopItem {
    enum class Category { Item = 0, Reward = 1 };

    struct Package {
        std::string itemId{};
        int32_t count = 0;  // negative or 2147483647: infinite

        // The current wallet's item of itemId; none when it has none.
        const InventoryItem* GetItem() const;
        bool IsInfinite() const;
    };

    std::string id{};  // catalogue id, also the product id registered with the platform store
    ItemType type = ItemType::Cash2Item;
    std::string icon{};  // sprite name
    ProductType productType = ProductType::Consumable;
    std::string name{};
    std::string description{};
    bool enabled = true;
    std::vector<Package> rewards{};
    std::string price{};        // US dollars, "4.99"
    std::string serverPrice{};  // "<ISO code> <localised text>" once the store answered, else empty
    // The store's product id; for an action entry "<button>@<target>.<message>".
    std::string productId{};

    bool consumable() const { return productType == ProductType::Consumable; }
    bool IsCashPrice() const { return type == ItemType::Cash2Item; }
    bool IsActionPrice() const { return type == ItemType::Action2Item; }
    PriceType GetPriceType() const { return IsCashPrice() ? PriceType::Cash : PriceType::Action; }
    bool IsTangibleItem() const { return type == ItemType::Cash2Item; }
    const std::string& GetPrice() const { return price; }
    // serverPrice, or price until the store has answered.
    const std::string& GetServerPrice() const { return serverPrice.empty() ? price : serverPrice; }
    void SetServerPrice(const std::string& sPrice) { serverPrice = sPrice; }
    const std::string& GetPriceID() const { return productId; }

    // The parts of an action address; "buy" for a cash entry; empty with an error when malformed.
    std::string GetBuyButtonName() const;
    std::string GetActionTarget() const;
    std::string GetActionMethod() const;

    // The first reward is infinite; false with an error without rewards.
    bool IsInfinite() const;
    // Enabled, and its first reward is not an infinite item or a non-consumable already owned.
    bool IsSellable() const;
};

}  // namespace Larkspire
