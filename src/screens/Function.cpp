#include "screens/Function.h"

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
