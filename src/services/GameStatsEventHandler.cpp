/*
 * Turns a progression status into its name and passes that name as the single argument of a
 * labelled call.
 */
#include "services/GameStatsEventHandler.h"

#include "platform/StandIn.h"

std::string GameStatsEventHandler::StatusName(GAProgressionStatus status) {
    switch (status) {
        case GAProgressionStatus::Start:
            return "Start";
        case GAProgressionStatus::Complete:
            return "Complete";
        case GAProgressionStatus::Fail:
            return "Fail";
        // Undefined lands here, as does a number outside the enum.
        default:
            return "Undefined";
    }
}

void GameStatsEventHandler::SendClearInfoEvent(GAProgressionStatus status) {
    StandIn::Call("GameStatsEventHandler::SendClearInfoEvent", {StatusName(status)});
}
