#include "metagame/DailyWheelPopupHandler.h"

#include <chrono>

#include "engine/core/Culture.h"
#include "engine/core/Time.h"
#include "engine/storage/Preferences.h"
#include "leveldata/DataContainer.h"
#include "platform/StandIn.h"
#include "screens/Define.h"

bool DailyWheelPopupHandler::CanShowPopup() {
    auto root = Root::Data();
    const int cleared = root && root->gameData ? root->gameData->record().TotalClearedLevelCount : 0;
    bool dayPassed = true;
    if (engine::Preferences::HasKey(Define::DAILY_REWARD_KEY)) {
        // The stored day is a local date in the culture's date-time form.
        if (auto stored =
                engine::Culture::ParseDateTime(engine::Preferences::GetString(Define::DAILY_REWARD_KEY))) {
            const auto today = std::chrono::floor<std::chrono::days>(engine::Time::LocalNow());
            dayPassed = std::chrono::floor<std::chrono::days>(*stored) < today;
        }
    }
    const bool result = cleared >= kMinClearedLevels && dayPassed;
    StandIn::Call("DailyWheelPopupHandler::CanShowPopup", {}, result);
    return result;
}
