#pragma once
// The network layer's settings (assets/settings/Network.json): the CA bundle TLS verifies against,
// the pinger, the device's reachability switch and the overall deadline of a request as a multiple
// of its inactivity timeout. Read once on first use; tests set them directly.
#include <string>

namespace engine {

struct NetworkSettings {
    std::string caBundle;         // a PEM file of trusted CAs; empty: the system's bundle
    std::string pinger = "auto";  // "auto", "icmp" or "sntp"
    bool networkReachable = true;
    double deadlineFactor = 6;

    // From the settings asset; a member of the wrong type keeps its default with a warning.
    static NetworkSettings Load();
    static const NetworkSettings& Current();
    static void Set(const NetworkSettings& settings);
    // Forget the settings read, so the next Current() reads the asset again.
    static void Reset();
};

}  // namespace engine
