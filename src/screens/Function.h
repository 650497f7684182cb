#pragma once
// Game-wide helpers of the screens. For now: the level data set and the start-up steps that choose
// it and load the level data (the director's, until the director exists).
#include <memory>
#include <string>

#include "leveldata/Root.h"

class Function {
  public:
    static constexpr const char* kDataSetKey = "DATA_SET_KEY";

    // The stored set name, empty when none; setting stores it and saves the store.
    static std::string DataSet();
    static void DataSet(const std::string& name);

    // The stored name when it is "MASTER" or "B"; otherwise "MASTER" for a unique index below 50
    // and "B" from 50 on, stored for the next runs.
    static std::string ChooseDataSet();

    // Chooses the set, names it to the data container, loads the level data and initialises the
    // model. None (with the load's error logged) when the asset cannot be read.
    static std::shared_ptr<Data::Root> InitLevelData();
};
