#pragma once
// General helpers of the tools module. For now: the device's stable bucket.
#include <string_view>

namespace LSCommon {

class LSTool {
  public:
    // The sum of the advertising id's ASCII bytes modulo max (a character outside ASCII counts as
    // '?', 63); the same on every run of one device. 0 when max is 0 or negative.
    static int GetUniqueIndex(int max);
    static int GetUniqueIndex(std::string_view advertisingId, int max);
};

}  // namespace LSCommon
