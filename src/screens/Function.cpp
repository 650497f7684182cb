#include "screens/Function.h"

#include "engine/render/Camera.h"
#include "engine/storage/Preferences.h"
#include "leveldata/DataContainer.h"
#include "modules/LSTool.h"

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
float blockScale = 1;
float controlAspect = 1;
// 76 / 70: a cell's design height over its width.
constexpr float kCellRatio = 1.0857143f;
}  // namespace

void Function::InitScale() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const int h = camera->pixelHeight();
    const float screenAspect = h > 0 ? static_cast<float>(camera->pixelWidth()) / static_cast<float>(h) : 1.f;
    blockScale = screenAspect / 0.5633803f;
    const float aspect = camera->aspect();
    controlAspect = aspect > 0.6f ? 1.1f : 1.225f;
    if (aspect > 0.74f) controlAspect = 0.95f;
}

float Function::BlockScale() {
    return blockScale;
}

float Function::ControlAspect() {
    return controlAspect;
}

float Function::NormalBlockScale() {
    return controlAspect * kCellRatio * blockScale / 0.76f;
}

void Function::ResetScale() {
    blockScale = 1;
    controlAspect = 1;
}
