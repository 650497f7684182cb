#include "editor/EditorCells.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"

namespace EditorCells {

engine::GameObject* CreateCell(engine::GameObject& parent, int k, engine::Ref<LECell>*) {
    auto o = engine::GameObject::Create("Cell_" + std::to_string(k), &parent);
    o->AddComponent<engine::RectTransform>()->sizeDelta = {64, 64};
    o->AddComponent<engine::Image>()->SetColor(k % 2 ? engine::Color{0, 47 / 255.f, 107 / 255.f, 1}
                                                     : engine::Color{0, 55 / 255.f, 138 / 255.f, 1});
    return o.get();
}
void SetCells(const std::vector<engine::Ref<LECell>>&) {}

int LevelCount() {
    auto root = Root::Data();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    return theme ? theme->LevelCount() : 0;
}

std::optional<int> IndexOfKey(const std::string& key) {
    auto root = Root::Data();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    for (int i = 0; theme && i < theme->LevelCount(); ++i)
        if (theme->LevelAt(i)->key == key) return i;
    return std::nullopt;
}

std::shared_ptr<Data::Level> ReadLevel(int index, std::string* error) {
    auto root = Root::Data();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    Data::Level* level = theme ? theme->LevelAt(index) : nullptr;
    if (!level) {
        if (error) *error = "no level " + std::to_string(index + 1);
        return nullptr;
    }
    return std::make_shared<Data::Level>(*level);
}

bool CellsFromLevel(const Data::Level&, std::string*) { return true; }
void CellsToLevel(Data::Level&) {}
std::vector<std::string> WriteLevel(int, const Data::Level&) { return {"saving level sources is not built yet"}; }
std::vector<std::string> WriteNewLevel(int, const Data::Level&, std::string*) {
    return {"saving level sources is not built yet"};
}

}  // namespace EditorCells
