#pragma once
// Settings of a level solver (assets/settings/SolverSetting.json). Nothing in the editor reads
// them yet; they are kept so a solver can be added without changing the settings' form.
#include <string>

class SolverSetting {
  public:
    int levelIndex = 0;
    int levelSeed = 0;
    int solverRetryCount = 0;
    std::string solverFileName;
    std::string postfix;

    // The settings file, merged with the data folder's overlay; missing members keep their values.
    static SolverSetting Load();
};
