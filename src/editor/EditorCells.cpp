#include "editor/EditorCells.h"

#include "editor/LECell.h"
#include "editor/LEHelper.h"
#include "editor/LevelSourceIO.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "leveldata/Level.h"

namespace EditorCells {

engine::GameObject* CreateCell(engine::GameObject& parent, int k, engine::Ref<LECell>* cell) {
    LECell* made = LECell::Create(&parent, k);
    *cell = engine::Ref<LECell>(made);
    return &made->gameObject();
}

void SetCells(const std::vector<engine::Ref<LECell>>& cells) {
    LEHelper::Cells.clear();
    for (const auto& c : cells) LEHelper::Cells.push_back(c.get_if());
}

int LevelCount() { return LevelSourceIO::Game().LevelCount(); }

std::optional<int> IndexOfKey(const std::string& key) {
    const LevelSourceIO io = LevelSourceIO::Game();
    const int count = io.LevelCount();
    for (int i = 0; i < count; ++i) {
        auto loaded = io.Load(i);
        if (loaded.Ok() && loaded.level->key == key) return i;
    }
    return std::nullopt;
}

std::shared_ptr<Data::Level> ReadLevel(int index, std::string* error) {
    auto loaded = LevelSourceIO::Game().Load(index);
    if (!loaded.Ok() && error) *error = loaded.error;
    return loaded.level;
}

bool CellsFromLevel(const Data::Level& level, std::string* error) {
    std::string why;
    const bool ok = LEHelper::LoadCells(level, why);
    if (!ok && error) *error = why;
    return ok;
}

void CellsToLevel(Data::Level& level) { LEHelper::SaveCells(level); }

std::vector<std::string> WriteLevel(int index, const Data::Level& level) { return LevelSourceIO::Game().Save(index, level); }

std::vector<std::string> WriteNewLevel(int index, const Data::Level& level, std::string* made) {
    auto saved = LevelSourceIO::Game().SaveNew(index, level);
    if (saved.Ok() && made) *made = saved.file.filename().string() + " (" + saved.key + ")";
    return saved.errors;
}

}  // namespace EditorCells
