#include "modules/LSTool.h"

#include <cstdint>

#include "sdk/device/Device.h"

namespace LSCommon {
namespace {

// Each character of the UTF-8 text as one ASCII byte, as an ASCII encoder would give it.
int64_t AsciiSum(std::string_view text) {
    constexpr int kReplacement = 63;
    int64_t sum = 0;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            sum += c;
            ++i;
            continue;
        }
        size_t length = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
        if (c >= 0xF5) length = 1;
        size_t k = 1;
        while (k < length && i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80)
            ++k;
        // A broken sequence counts one replacement for what was read, as a decoder would.
        sum += kReplacement;
        i += k;
    }
    return sum;
}

}  // namespace

int LSTool::GetUniqueIndex(int max) {
    return GetUniqueIndex(sdk::Device::AdvertisingId(), max);
}

int LSTool::GetUniqueIndex(std::string_view advertisingId, int max) {
    if (max <= 0) return 0;
    return static_cast<int>(AsciiSum(advertisingId) % max);
}

}  // namespace LSCommon
