#pragma once
// The level editor page "LevelEditorScene": a 9x9 board of editor cells painted with palette
// tools, the preset pieces above it, the spawn-column toggles, the conditions inspector and the
// buttons "Load", "Save" and "SaveNew" with a message line. It is handed a level index (or the
// level played, from the play page), loads that level's source into the cells and saves the
// cells back into the source, from which the level assets are rebuilt.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/LEItem.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "modules/tools/Point.h"
#include "screenfw/PageHandler.h"

namespace Data {
class Level;
}
namespace engine {
class GameObject;
class Text;
class Toggle;
class Transform;
}  // namespace engine
namespace engine {
class Image;
}
class ConditionsInspectorView;
class EditLevelConditions;
class EditWinningConditions;
class LECell;

class LevelEditorSceneHandler : public PageHandler {
  public:
    static constexpr const char* kName = "LevelEditorScene";
    static constexpr float CELL_GAP_DISTANCE = 66.6f;
    static constexpr float KEYBOARD_INPUT_DELAY = 0.4f;  // seconds before a held key repeats
    static constexpr int MAX_CELL_COUNT = 81;

    // The page's handler while it exists: set when it is created, cleared when it is destroyed.
    static LevelEditorSceneHandler* Instance();

    Point boardSize{9, 9};
    engine::Ref<engine::GameObject> curtain;
    // The objects the preset views, the cell views and both stand under.
    engine::Ref<engine::GameObject> cellContainer, preCellContrainer, cellContrainerParent;
    std::vector<engine::Ref<engine::Toggle>> defaultSpawnToggles, treasureSpawnToggles, blockerSpawnToggles;

    // The palette. `pieces` and `panels` are indexed by the type number a cell stores; a position
    // may hold none. `portal`: 0 the IN end, 1 the OUT end; `cages`: position = cage kind - 1.
    std::vector<engine::Ref<LEItem>> pieces;
    std::vector<engine::Ref<LEItem>> panels;
    engine::Ref<LEItem> shade;
    engine::Ref<LEItem> etc;
    std::vector<engine::Ref<LEItem>> portal;
    std::vector<engine::Ref<LEItem>> cages;

    engine::Ref<EditLevelConditions> conditions;
    engine::Ref<EditWinningConditions> winningConditions;
    engine::Ref<engine::Text> levelInfoLabel, levelNumLabel, messageLabel;
    std::vector<engine::Ref<engine::Image>> preCells;  // the preset pieces, one slot per column
    std::vector<engine::Ref<LECell>> cells;
    engine::Ref<ConditionsInspectorView> inspector;
    std::vector<engine::Ref<LEItem>> tools;
    std::shared_ptr<Data::Level> level;
    std::shared_ptr<Data::Level> original, baseline;  // as read; as an unedited save writes it
    int levelIdx = 0;
    bool needContinuousKey = false;
    float inputHoldSec = 0;
    float time = 0;

    // Palette lookups for the cells: the tool at that position, none when there is none.
    LEItem* PieceTool(int pieceIndex) const;
    LEItem* PanelTool(int panelIndex) const;
    LEItem* PortalTool(int position) const;
    LEItem* CageTool(int position) const;
    LEItem* ShadeTool() const { return shade.get_if(); }
    LEItem* EtcTool() const { return etc.get_if(); }
    // Any tool by its script name ("Tool_PANEL_1"); none when no tool has it.
    LEItem* FindTool(const std::string& name) const;

    int LevelIdx() const { return levelIdx; }
    // Stores the index here and in the conditions, and logs "LevelIdx : N".
    void LevelIdx(int value);

    // The editor's one JSON writer: compact, the members in the value's order.
    static std::string JsonSerialize(const engine::json::Json& value);

    // The page's steps, each run through the conditions' events.
    // Loads level `index` of the first theme from its source. With `checkModified` and unsaved
    // edits, a confirm popup asks first. A failure keeps the cells as they were; it is shown on
    // the message line when `showError`. Answers whether the level was loaded (false also while
    // the popup asks).
    bool LoadLevel(int index, bool checkModified, bool showError);
    // Writes the cells and conditions into the level and saves its source; the assets are rebuilt.
    // A failed check writes nothing and lists each issue on the message line.
    bool SaveLevel(int index);
    // Saves the edited level as a new level after the theme's last; `index` must be the theme's
    // level count.
    bool SaveNewLevel(int index);

    // Loads the level `delta` places on (Left, Right, "<", ">"), asking first about unsaved edits.
    void StepLevel(int delta);
    // The level as the page shows it: the cells, the conditions and the spawn toggles written
    // into a copy of the loaded level.
    Data::Level EditedLevel() const;

    // The message line: the last step's result or error.
    void ShowMessage(const std::string& text);
    const std::string& Message() const { return message; }
    // The cells or conditions changed since the last load or save.
    bool Modified() const { return modified; }
    void MarkModified() {
        modified = true;
        RefreshLabels();
    }
    // A spawn-column toggle of row 0 (drop), 1 (treasure) or 2 (blocker) was switched.
    void SpawnToggleChanged(int row);
    // How many saves finished (passed or failed); the headless run waits for the script's.
    int SavesDone() const { return savesDone; }

    // Adds the page under the page parent (done by the "Play" scene); its views are made by
    // BuildContent when it is first entered.
    static LevelEditorSceneHandler* Build(engine::Transform& pages);
    void BuildContent();
    // Its popups, under the popup parent.
    static void BuildPopups(engine::Transform& popups);

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void OnWillEnter(const engine::Value& param) override;
    void OnDidEnter(const engine::Value& param) override;

    std::string TypeName() const override { return "LevelEditorSceneHandler"; }

  private:
    static std::string Joined(const std::vector<std::string>& issues);
    // Each condition field of `out` that equals what an unedited save writes takes the value
    // read from the file.
    static void KeepUnedited(Data::Level& out, const Data::Level& read, const Data::Level& unedited);
    void RefreshLabels();
    void ShowSpawnColumns();
    void ShowPresets();

    std::string message;
    bool built = false;
    std::array<bool, 3> spawnChanged{};  // a toggle of that row changed since the load
    bool skipNextLoad = false;  // a refused save-new's load request
    bool modified = false;
    int savesDone = 0;
    std::vector<engine::Subscription> subscriptions;
};
