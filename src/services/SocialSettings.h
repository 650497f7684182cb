#pragma once
// The social modules' limits, from assets/settings/Social.json (read on first use).
#include <optional>

struct SocialSettings {
    // Each wait of a publishing operation for the SDK, in seconds of real (unscaled) time.
    double waitLimitSeconds = 30;
    // A picture download's inactivity timeout.
    float pictureTimeoutSeconds = 10;

    static const SocialSettings& Get();
    // Tests set their own; none reads the file again.
    static void Set(std::optional<SocialSettings> settings);
};
