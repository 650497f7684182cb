/*
 * Joins the editor page to the cell views, to the board state held in LEHelper and to the level
 * source files behind LevelSourceIO. A level travels as a Data::Level record: ReadLevel yields one
 * that CellsFromLevel can put on the board, and CellsToLevel copies the board back into one.
 * WriteLevel and WriteNewLevel see just the record, so edits on the cells have to go through
 * CellsToLevel first.
 */
#include "editor/EditorCells.h"

#include "editor/LECell.h"
#include "editor/LEHelper.h"
#include "editor/LevelEditorSceneHandler.h"
#include "editor/LevelSourceIO.h"
#include "engine/core/GameObject.h"
#include "leveldata/DataContainer.h"
#include "leveldata/Level.h"
#include "leveldata/Theme.h"

namespace EditorCells {

engine::GameObject* CreateCell(engine::GameObject& parent, int k, engine::Ref<LECell>* cell) {
    LECell* made = LECell::Create(&parent, k);
    if (cell) *cell = engine::Ref<LECell>(made);
    return &made->gameObject();
}

void SetCells(const std::vector<engine::Ref<LECell>>& cells) {
    std::vector<LECell*> raw;
    for (const auto& cell : cells) raw.push_back(cell.get_if());
    // LEHelper keeps plain pointers, which is why LECell::OnDestroy has to take a dying cell out
    // of this list.
    LEHelper::Cells = std::move(raw);
    // What the cells have to say (a belt they refuse) goes to the page's message line.
    LEHelper::SetMessageSink([](const std::string& text) {
        // The page is looked up at each message, so one that comes while no page exists is
        // dropped.
        if (LevelEditorSceneHandler* page = LevelEditorSceneHandler::Instance()) page->ShowMessage(text);
    });
}

// The sources' count: a level saved as new counts at once.
int LevelCount() {
    const int count = LevelSourceIO::Game().LevelCount();
    // A negative count falls through to the loaded data.
    if (count >= 0) return count;
    auto root = Root::Data();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    return theme ? theme->LevelCount() : 0;
}

std::optional<int> IndexOfKey(const std::string& key) {
    auto root = Root::Data();
    Data::Theme* theme = root ? root->ThemeAt(0) : nullptr;
    // Without a theme the loop is skipped; of duplicate keys the lowest index wins.
    for (int i = 0; theme && i < theme->LevelCount(); ++i)
        if (theme->LevelAt(i)->key == key) return i;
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

void CellsToLevel(Data::Level& level) {
    LEHelper::SaveCells(level);
}

std::vector<std::string> WriteLevel(int index, const Data::Level& level) {
    return LevelSourceIO::Game().Save(index, level);
}

std::vector<std::string> WriteNewLevel(int index, const Data::Level& level, std::string* made) {
    auto saved = LevelSourceIO::Game().SaveNew(index, level);
    if (saved.Ok() && made) *made = saved.file.filename().string() + " (" + saved.key + ")";
    return saved.errors;
}

}  // namespace EditorCells
