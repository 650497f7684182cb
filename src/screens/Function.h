#pragma once
// Game-wide helpers of the screens: the level data set and the start-up steps that choose it and
// load the level data (the director's, until the director exists), and the scale values the board's
// cell size is built from.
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

    // Set once from the main camera (left as they are without one): BlockScale is the screen's
    // width over height against the design aspect 0.5633803 (400 x 710); ControlAspect is 1.225
    // on tall screens, 1.1 above aspect 0.6 and 0.95 above 0.74, where the board would not fit.
    static void InitScale();
    static float BlockScale();
    static float ControlAspect();
    // The scale of a normal piece: the cell size divided by 0.76.
    static float NormalBlockScale();
    // Back to the values before any InitScale (1 and 1), for tests.
    static void ResetScale();
};
