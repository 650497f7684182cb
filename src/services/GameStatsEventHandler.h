#pragma once
// The second analytics service's clear-info events, first cut: each send is a stand-in line. The
// game-analytics wrapper replaces it.
#include <string>

class GameStatsEventHandler {
  public:
    enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };

    static std::string StatusName(GAProgressionStatus status);
    // The clear-info design event and the progression event of the last stage.
    static void SendClearInfoEvent(GAProgressionStatus status);
};
