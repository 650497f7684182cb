#pragma once
// The platform's context, first cut: the app id from assets/settings/PlatformContext.json and
// whether this is the app's first run (no "lastPlayed" preference when the platform started).
#include <string>

class PlatformContext {
  public:
    static constexpr const char* kLastPlayedKey = "lastPlayed";

    static PlatformContext& Instance();

    std::string appID;
    bool isFirstRun = false;
};
