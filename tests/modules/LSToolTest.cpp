#include "modules/LSTool.h"

#include <gtest/gtest.h>

#include "sdk/device/Device.h"

namespace {

using LSCommon::LSTool;

TEST(LSTool, UniqueIndexIsTheAsciiSumModuloMax) {
    struct Case {
        std::string id;
        int max;
        int expected;
    };
    const std::string d10(10, 'd');  // 10 x 100
    const std::vector<Case> cases = {
        {d10 + "1", 100, 49},           // sum 1049
        {d10 + "2", 100, 50},           // sum 1050
        {"", 100, 0},                   // an empty id
        {"A", 0, 0},                    // max 0 gives 0
        {"A", -7, 0},                   // as does a negative max
        {"AB", 20, (65 + 66) % 20},
        {"\xC3\xA9", 100, 63},          // one character outside ASCII counts as '?'
        {"\xF0\x9F\x98\x80" "a", 1000, 63 + 97},  // a four-byte character too
        {"\xFF" "a", 1000, 63 + 97},    // a byte that is no character
        {"\xE2\x82", 1000, 63},         // a sequence cut short
    };
    for (const auto& c : cases) EXPECT_EQ(LSTool::GetUniqueIndex(c.id, c.max), c.expected) << c.id;
}

TEST(LSTool, UniqueIndexReadsTheDevicesAdvertisingId) {
    sdk::Device::SetAdvertisingIdSetting(std::string(10, 'd') + "2");
    EXPECT_EQ(LSTool::GetUniqueIndex(100), 50);
    EXPECT_EQ(LSTool::GetUniqueIndex(100), 50) << "the same on every call";
    sdk::Device::SetAdvertisingIdSetting(std::nullopt);
}

}  // namespace
