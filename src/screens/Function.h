#pragma once
// Game-wide helpers of the screens: the scale values fitted to the device once at start (the
// board's cell size is built from them), the level data set and the director's steps that choose
// it and load the level data, and a few small shared rules.
#include <memory>
#include <string>

#include "engine/core/Screen.h"
#include "leveldata/Root.h"

namespace engine {
class RectTransform;
}

class Function {
  public:
    static constexpr const char* kDataSetKey = "DATA_SET_KEY";
    static constexpr float BOARD_CONTROL_BASE_ASPECT = 0.6f;

    // The start-up step of the director: the scales.
    static void Init() { InitScale(); }

    // The stored set name, empty when none; setting stores it and saves the store.
    static std::string DataSet();
    static void DataSet(const std::string& name);

    // The stored name when it is "MASTER" or "B"; otherwise "MASTER" for a unique index below 50
    // and "B" from 50 on, stored for the next runs.
    static std::string ChooseDataSet();

    // Chooses the set, names it to the data container, loads the level data and initialises the
    // model. None (with the load's error logged) when the asset cannot be read.
    static std::shared_ptr<Data::Root> InitLevelData();

    // Set once from the main camera; left as they are without one or on a zero-sized screen.
    // FitScale fits a fixed 400 x 710 layout to the screen; BlockScale is the screen's width over
    // height against that design aspect; ControlAspect is 1.225 on tall screens, 1.1 above aspect
    // 0.6 and 0.95 above 0.74, where the board would not fit.
    static void InitScale();
    static float FitScale();
    static float BlockScale();
    static float ControlAspect();
    // The scale of a normal piece: the cell size divided by 0.76.
    static float NormalBlockScale();
    // Back to the values before any InitScale (all 1), for tests.
    static void ResetScale();

    static engine::Rect GetSafeArea() { return engine::Screen::safeArea(); }

    // The timed bundle popup is switched off.
    static bool IsBundlePopupShowTime() { return false; }
    // "BUNDLE_POPUP_SHOW_TIME" = local now + 360 minutes after a purchase, else + 30, as
    // "yyyyMMddHHmmss".
    static void RefreshPopupShowTime(bool isPurchased);
    // At least 30 levels cleared and no starter pack owned.
    static bool IsStarterBundlePurchasable();

    static void SetLocalPositionX(engine::RectTransform& rect, float x);
    static bool Between(int num, int from, int to) { return from <= num && num <= to; }
    static bool Between(float num, float from, float to) { return from <= num && num <= to; }
    static bool Between(float num, float abs) { return -abs <= num && num <= abs; }
    // Ties go to the first.
    static float Closest(float num, float comp1, float comp2);
    static bool Similar(float num, float goal, float roundingError);
};
