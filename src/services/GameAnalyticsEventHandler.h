#pragma once
// The level events of the game-analytics service: from the profile's last stage name a short
// stage text ("001_x:057"), then one design event and one progression event whenever a level
// starts, is cleared, is failed or is quit.
#include <string>

#include "sdk/gameanalytics/GameAnalyticsSdk.h"

class GameAnalyticsEventHandler {
  public:
    using GAProgressionStatus = sdk::GAProgressionStatus;

    // "<theme part>:<level, at least three digits>" of "000_NORMAL/<theme part>/<level>@<author>";
    // "initial" when the name has another form.
    static std::string LastStageNameForGA();
    // "clearinfo:<-1|0|1>:<short text>" and a progression event of the short text's two names.
    static void SendClearInfoEvent(GAProgressionStatus status);
    static void SendResourceGainEvent(const std::string& currency, int itemCount, const std::string& itemType,
                                      const std::string& itemId);
    static void SendResourceUseEvent(const std::string& currency, int itemCount, const std::string& itemType,
                                     const std::string& itemId);
};
