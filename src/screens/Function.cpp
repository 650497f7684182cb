/*
 * Keeps the layout scales in file-level variables and the player's data set in the preferences.
 * InitScale measures the main camera and writes the scales; the getters and NormalBlockScale only
 * read them, so layouts built earlier would see 1. The data set must be chosen before level data
 * is requested, since its name selects what is loaded.
 */
#include "screens/Function.h"

#include <chrono>
#include <cmath>

#include "engine/core/DateFormat.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "leveldata/DataContainer.h"
#include "metagame/ItemManager.h"
#include "modules/LSTool.h"
#include "screens/Define.h"

std::string Function::DataSet() {
    return engine::Preferences::GetString(kDataSetKey, "");
}

void Function::DataSet(const std::string& name) {
    engine::Preferences::SetString(kDataSetKey, name);
    engine::Preferences::Save();
}

std::string Function::ChooseDataSet() {
    std::string set = DataSet();
    if (set == "MASTER" || set == "B") return set;
    set = LSCommon::LSTool::GetUniqueIndex(100) < 50 ? "MASTER" : "B";
    DataSet(set);
    return set;
}

std::shared_ptr<Data::Root> Function::InitLevelData() {
    Root::SetPostfix(ChooseDataSet());
    auto root = Root::Data();
    if (root) root->Initialize();
    return root;
}

namespace {
float fitScale = 1;
float blockScale = 1;
float controlAspect = 1;
// 76 / 70: a cell's design height over its width.
constexpr float kCellRatio = 1.0857143f;
// 480 / 710: the widest design aspect a fixed layout is drawn for.
constexpr float kFitWidthAspect = 0.6760563f;
}  // namespace

void Function::InitScale() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const float w = static_cast<float>(camera->pixelWidth());
    const float h = static_cast<float>(camera->pixelHeight());
    // A screen not yet sized would give infinite or NaN scales to every layout.
    if (w <= 0 || h <= 0) return;
    // Three cases: 1080 x 2400 is tall and gives 0.5634 / 0.45, about 1.25; 1200 x 1600 is wider
    // than 1600 * 0.676 = 1082 and gives about 1.11; 1000 x 1600 lies between and stays at 1.
    if (h / w >= Define::BASE_ASPECT_WIDTH_BASE)
        fitScale = Define::BASE_ASPECT_HEIGHT_BASE / (w / h);
    else
        fitScale = h * kFitWidthAspect < w ? w / (h * kFitWidthAspect) : 1.f;
    blockScale = (w / h) / Define::BASE_ASPECT_HEIGHT_BASE;
    const float aspect = camera->aspect();
    controlAspect = aspect > BOARD_CONTROL_BASE_ASPECT ? 1.1f : 1.225f;
    // Tested last because an aspect above 0.74 also passes the 0.6 test: 0.75 is first given 1.1,
    // then 0.95.
    if (aspect > 0.74f) controlAspect = 0.95f;
}

float Function::FitScale() {
    return fitScale;
}

float Function::BlockScale() {
    return blockScale;
}

float Function::ControlAspect() {
    return controlAspect;
}

float Function::NormalBlockScale() {
    // At the design aspect, block scale 1 and control aspect 1.225 give 1.225 * 1.0857 / 0.76 =
    // 1.75.
    return controlAspect * kCellRatio * blockScale / 0.76f;
}

void Function::ResetScale() {
    fitScale = 1;
    blockScale = 1;
    controlAspect = 1;
}

void Function::RefreshPopupShowTime(bool isPurchased) {
    const auto minutes = std::chrono::minutes(isPurchased ? 360 : 30);
    // The local reading is written without a further zone shift, so a reader has to compare it
    // with local time. 23:50 plus 30 minutes is stored as 00:20 of the next day.
    engine::Preferences::SetString(
        Define::BUNDLE_POPUP_SHOW_TIME,
        engine::DateFormat::FormatUtc(engine::Time::LocalNow() + minutes, "yyyyMMddHHmmss"));
    engine::Preferences::Save();
}

bool Function::IsStarterBundlePurchasable() {
    auto root = Root::Data();
    return root && root->TotalClearedLevelCount() >= 30 && !ItemManager::HasStarter();
}

void Function::SetLocalPositionX(engine::RectTransform& rect, float x) {
    rect.anchoredPosition.x = x;
}

float Function::Closest(float num, float comp1, float comp2) {
    return std::fabs(comp1 - num) <= std::fabs(comp2 - num) ? comp1 : comp2;
}

bool Function::Similar(float num, float goal, float roundingError) {
    // A difference equal to the tolerance still counts as similar.
    return std::fabs(num - goal) <= roundingError;
}
