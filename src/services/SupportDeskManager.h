#pragma once
// The customer-support desk, first cut: ShowHelp sets the recover point and records the call; the
// help screen comes with the support desk's own work.
class SupportDeskManager {
  public:
    static SupportDeskManager& Instance();
    void ShowHelp();
};
