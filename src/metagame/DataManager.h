#pragma once
// Quest data, first cut: the call is recorded, no quest list is made.
class DataManager {
  public:
    static void InitQuest();
};
