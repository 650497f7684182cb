#pragma once
// Local notifications of the game, first cut: the calls are recorded, nothing is scheduled.
class SLMAlarm {
  public:
    static void UnregisterAll();
    static void RegisterAlarm();
};
