#pragma once
// One interstitial zone: where (a screen's name, entered or left) and how often an interstitial may
// show.
#include <string>

namespace Larkspire::Promotion {

class InterstitialZone {
  public:
    enum class WHEN { NONE = 0, IN = 1, OUT = 2 };

    std::string Name;
    WHEN When = WHEN::NONE;
    int Interval = 0;  // least seconds of real time since the last full-screen ad closed

    bool IsStatusMatch(const std::string& condition, WHEN when) const {
        return Name == condition && When == when;
    }
    // "Zone (resume) When (IN) Interval (120)".
    std::string ToString() const;
    static const char* WhenName(WHEN when);
};

}  // namespace Larkspire::Promotion
