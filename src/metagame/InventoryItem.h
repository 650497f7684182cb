#pragma once
// One wallet balance or one entry of the inventory catalogue.
#include <cstdint>
#include <string>

namespace Larkspire {

struct InventoryItem {
    // A count is infinite when negative or exactly this; finite sums stay below it.
    static constexpr int32_t kInfinite = 2147483647;
    static constexpr int32_t kMaxFinite = 2147483646;

    std::string id;  // compared exactly
    std::string name;
    int32_t count = 0;  // in a catalogue entry: the starting balance of a new wallet
    bool consumable = false;
    bool hidden = true;

    // A catalogue entry before its values are set.
    InventoryItem() = default;
    // A copy of the running catalogue's entry of id (a negative starting count becomes
    // kInfinite); an id the catalogue lacks asserts and gives an item with only its id.
    explicit InventoryItem(const std::string& id);

    static bool IsInfinite(int32_t count) { return static_cast<uint32_t>(count) > uint32_t{kMaxFinite}; }
    bool IsInfinite() const { return IsInfinite(count); }

    // held + change in 64 bits, kept to 0..kMaxFinite: no finite sum wraps or turns infinite.
    static int32_t SaturatedSum(int64_t held, int64_t change);
};

}  // namespace Larkspire
