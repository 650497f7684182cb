/*
 * Runs the level editor's page: builds its views, loads a level into them and gathers them back
 * into a level to save. Build makes the bare page and hooks the load and save steps to the
 * conditions component's events; OnWillEnter builds the views once, and OnDidEnter loads. A load
 * keeps `level`, the one being edited, `original` as read, and `baseline` as an unedited save
 * would write it. EditedLevel compares against the last two, so untouched fields are saved as
 * read. `modified` records unsaved edits, and LoadLevel asks before dropping them when its caller
 * wants the check.
 */
#include "editor/LevelEditorSceneHandler.h"

#include <algorithm>
#include <cmath>

#include "editor/ConditionsInspectorView.h"
#include "editor/EditItem.h"
#include "editor/EditLevelConditions.h"
#include "editor/EditWinningConditions.h"
#include "editor/EditorCells.h"
#include "editor/EditorConfirmPopup.h"
#include "editor/EditorViews.h"
#include "editor/LEHelper.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "leveldata/ExtraData.h"
#include "leveldata/Level.h"
#include "leveldata/Root.h"
#include "leveldata/Theme.h"
#include "screenfw/PopupManager.h"
#include "screens/Function.h"

using namespace EditorViews;

namespace {

// The first page to wake, until that page is destroyed; a later page does not replace it.
LevelEditorSceneHandler* instance = nullptr;

// The page's layout on the 768 x 1366 reference canvas, y up from the centre.
constexpr float kBoardTopRowY = 330;      // centre of the board's top row
// The rows stack upwards from here: Blocker at 392, Treasure at 422, Drop at 452, with the preset
// row above them at 488.
constexpr float kSpawnRowsY = 392;        // the first of the three spawn-toggle rows
constexpr float kSpawnRowGap = 30;
constexpr float kPresetRowY = 488;
constexpr float kPaletteTopY = -268;
constexpr float kToolPitch = 57;
constexpr float kToolSize = 52;
constexpr float kRepeatInterval = 0.1f;   // a held Left/Right key, once it repeats

// Column k mod 9, row k / 9 from the bottom.
engine::Vector2 CellPosition(int k) {
    // Cell 0 is column 0 of the bottom row, four gaps left of the centre and eight gaps below the
    // top row. Cell 80 is column 8 of row 8, four gaps right and level with the top row.
    const int x = k % 9, y = k / 9;
    return {(x - 4) * LevelEditorSceneHandler::CELL_GAP_DISTANCE,
            kBoardTopRowY - (8 - y) * LevelEditorSceneHandler::CELL_GAP_DISTANCE};
}

// The same x as CellPosition gives, so the preset slots and spawn toggles stand exactly above
// their board columns.
float ColumnX(int x) { return (x - 4) * LevelEditorSceneHandler::CELL_GAP_DISTANCE; }

// Null both for a position outside the list and for a slot no tool was put in, so callers can pass
// a number straight from level data.
LEItem* At(const std::vector<engine::Ref<LEItem>>& tools, int position) {
    if (position < 0 || position >= static_cast<int>(tools.size())) return nullptr;
    return tools[position].get_if();
}

// The list grows to reach the position, and the slots skipped on the way stay empty references. A
// position outside 0 to 1000 is ignored, which also bounds the growth. A second tool at the same
// position replaces the first.
void Put(std::vector<engine::Ref<LEItem>>& tools, int position, LEItem* tool) {
    if (position < 0 || position > 1000) return;
    if (static_cast<int>(tools.size()) <= position) tools.resize(position + 1);
    tools[position] = engine::Ref<LEItem>(tool);
}

// ---- the palette from assets/settings/LevelEditorPalette.json ----

std::optional<LEItem::TYPE> TypeFromName(const std::string& name) {
    // The bound is the last enumerator, CAGE = 7; a new TYPE needs it raised as well as a case in
    // TypeLabel. The match is exact, so "piece" finds nothing.
    for (int t = 0; t <= 7; ++t)
        if (name == LEItem::TypeLabel(static_cast<LEItem::TYPE>(t))) return static_cast<LEItem::TYPE>(t);
    return std::nullopt;
}

// A missing or wrongly typed field keeps its default: no sprite, white, rotation 0. A colour
// string that FromHex refuses also gives white.
LEImage ImageFrom(const engine::json::Json& j) {
    LEImage image;
    if (!j.is_object()) return image;
    if (auto it = j.find("sprite"); it != j.end() && it->is_string()) image.sprite = it->get<std::string>();
    if (auto it = j.find("color"); it != j.end() && it->is_string())
        image.color = engine::Color::FromHex(it->get<std::string>()).value_or(engine::Color::white);
    if (auto it = j.find("rotation"); it != j.end() && it->is_number()) image.rotation = it->get<float>();
    return image;
}

std::vector<LEImage> ImagesFrom(const engine::json::Json& j, const char* name) {
    std::vector<LEImage> out;
    // An element that is not an object still adds an empty picture, so the later ones keep their
    // positions; the pictures are looked up by number.
    if (auto it = j.find(name); it != j.end() && it->is_array())
        for (const auto& e : *it) out.push_back(ImageFrom(e));
    return out;
}

int IntFrom(const engine::json::Json& j, const char* name, int fallback) {
    auto it = j.find(name);
    // A number written with a fraction, even 3.0, is no integer to the JSON library and gives the
    // fallback.
    return it != j.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

// The chooser's operation by name; none for an unknown one.
std::function<void(LEItem&, int)> ChooserOp(const std::string& op) {
    if (op == "Color") return [](LEItem& t, int v) { t.OnSelectedColor(v); };
    if (op == "Strength") return [](LEItem& t, int v) { t.OnSelectedStrength(v); };
    if (op == "Shade") return [](LEItem& t, int v) { t.OnSelectedShade(v); };
    if (op == "ETC") return [](LEItem& t, int v) { t.OnSelectedETC(v); };
    if (op == "SwitchGroup") return [](LEItem& t, int v) { t.OnSelectedSwitchPanelGroupIndex(v); };
    if (op == "Empty") return [](LEItem& t, int v) { t.OnSelectedEmpty(v); };
    if (op == "Creator") return [](LEItem& t, int v) { t.OnSelectedCreator(v); };
    // An empty function, which BuildTool tests before it makes the chooser.
    return nullptr;
}

// The picture of a chooser value: the variant at that position (a colour or kind), else the
// one before it (strengths count from 1), else the icon.
LEImage ChooserPicture(const LEItem& tool, int value) {
    const auto& v = tool.variantImages;
    if (value >= 0 && value < static_cast<int>(v.size())) return v[value];
    if (value >= 1 && value - 1 < static_cast<int>(v.size())) return v[value - 1];
    return tool.Icon();
}

void SetImage(engine::Image* view, const LEImage& image) {
    if (!view) return;
    // Sprite, colour and rotation are all written, so a view used again, such as a preset slot on
    // the next load, keeps nothing of its earlier picture.
    view->SetSprite(image.sprite.empty() ? nullptr : engine::Sprites::FindOrPlaceholder(image.sprite));
    view->SetColor(image.color);
    view->transform().SetLocalEulerAngles({0, 0, image.rotation});
}

}  // namespace

LevelEditorSceneHandler* LevelEditorSceneHandler::Instance() { return instance; }

void LevelEditorSceneHandler::Awake() {
    if (!instance) instance = this;
}

// A page that is not the instance drops only its own subscriptions. The LEHelper state is shared,
// so resetting it is left to the page that holds `instance`.
void LevelEditorSceneHandler::OnDestroy() {
    subscriptions.clear();
    if (instance != this) return;
    instance = nullptr;
    // The cells, the tool and the paths go with the page.
    LEHelper::Reset();
    LEHelper::SetMessageSink(nullptr);
}

LEItem* LevelEditorSceneHandler::PieceTool(int pieceIndex) const { return At(pieces, pieceIndex); }
LEItem* LevelEditorSceneHandler::PanelTool(int panelIndex) const { return At(panels, panelIndex); }
// BuildContent stores a portal tool at its end minus 1, so position 0 is the IN tool and position
// 1 the OUT tool.
LEItem* LevelEditorSceneHandler::PortalTool(int position) const { return At(portal, position); }
// Cages are stored at their index minus 1: position 0 holds the tool with index 1.
LEItem* LevelEditorSceneHandler::CageTool(int position) const { return At(cages, position); }

// Compares with the name made from each tool's present fields, not with the scene object's name,
// so a tool whose index was changed in the chooser is found under its new number. The first match
// in palette order wins.
LEItem* LevelEditorSceneHandler::FindTool(const std::string& name) const {
    for (const auto& ref : tools)
        if (LEItem* tool = ref.get_if(); tool && tool->ToolName() == name) return tool;
    return nullptr;
}

void LevelEditorSceneHandler::LevelIdx(int value) {
    levelIdx = value;
    // The Load and Save buttons pass the component's levelIndex. SaveLevel refuses an index other
    // than levelIdx, so the two numbers must move together.
    if (EditLevelConditions* c = conditions.get_if()) c->levelIndex = value;
    engine::Log::Info("LevelIdx : " + std::to_string(value));
}

std::string LevelEditorSceneHandler::JsonSerialize(const engine::json::Json& value) { return value.dump(); }

void LevelEditorSceneHandler::ShowMessage(const std::string& text) {
    // The text is kept in `message` whether or not the label exists yet; the label is made in
    // BuildContent.
    message = text;
    if (engine::Text* label = messageLabel.get_if()) label->text = text;
    engine::Log::Info("LevelEditorScene : " + text);
}

// ---- building the page ----

namespace {

// One tool on the palette: its toggle, icon, number and overlay, and its chooser (above it, in the
// page's chooser layer so it draws over the board).
LEItem* BuildTool(const engine::json::Json& j, engine::GameObject* palette, engine::GameObject* choosers,
                  engine::Vector2 at, engine::ToggleGroup* group) {
    auto type = TypeFromName(j.value("type", std::string()));
    // The caller skips a null tool without giving it a place in the grid, so one bad entry leaves
    // no gap.
    if (!type) {
        engine::Log::Warning("LevelEditorScene : palette tool of unknown type " + j.value("type", std::string()));
        return nullptr;
    }
    // The number has to be picked the way LEItem::ToolName() picks it, because the LEItem does not
    // exist yet. A conveyor with index 7 and imageType 1 becomes "Tool_CONVEYOR_1".
    const std::string name = LEItem::ToolName(*type, *type == LEItem::TYPE::PORTAL     ? IntFrom(j, "portal", 0)
                                                     : *type == LEItem::TYPE::CONVEYOR ? IntFrom(j, "imageType", 0)
                                                                                       : IntFrom(j, "index", 0));
    engine::GameObject* o = Node(name, palette, at, {kToolSize, kToolSize});
    engine::Image* face = AddImage(o, "toggle", "455A64", true);
    auto* toggle = o->AddComponent<engine::Toggle>();
    toggle->targetGraphic = engine::Ref<engine::Graphic>(face);
    engine::GameObject* frame = Stretched("Selected", o);
    engine::Image* frameImage = AddImage(frame, "toggle", "FFD54F", true);
    // The frame, icon, overlay and number take no raycasts, so the pointer reaches the face below
    // them, and with it the toggle and the LEItem on the same object.
    frameImage->raycastTarget = false;
    toggle->graphic = engine::Ref<engine::Graphic>(frameImage);
    // The shared group makes selecting one tool release the tool selected before.
    toggle->SetGroup(group);
    engine::GameObject* iconObject = Node("Icon", o, {0, 0}, {kToolSize - 10, kToolSize - 10});
    engine::Image* iconImage = AddImage(iconObject, "");
    iconImage->preserveAspect = true;
    iconImage->raycastTarget = false;
    engine::GameObject* subObject = Node("Sub", o, {0, 0}, {kToolSize - 10, kToolSize - 10});
    engine::Image* subImage = AddImage(subObject, "");
    subImage->raycastTarget = false;
    // Hidden until OnSelectedStrength gets the value 2, even if the data gives the tool strength 2
    // from the start.
    subObject->SetActive(false);

    auto* tool = o->AddComponent<LEItem>();
    tool->type = *type;
    tool->index = IntFrom(j, "index", 0);
    // The fallbacks are each enum's NONE: -1 for colour, strength and shade, but 0 for the portal
    // end.
    tool->color = static_cast<LEItem::COLOR>(IntFrom(j, "color", -1));
    tool->strength = static_cast<LEItem::STRENGTH>(IntFrom(j, "strength", -1));
    tool->backlayers = static_cast<LEItem::SHADED>(IntFrom(j, "shaded", -1));
    tool->portal = static_cast<LEItem::PORTAL>(IntFrom(j, "portal", 0));
    tool->switchPanelGroupIndex = IntFrom(j, "switchPanelGroupIndex", 0);
    tool->imageType = static_cast<LEItem::IMAGE_TYPE>(IntFrom(j, "imageType", 0));
    const std::string location = j.value("location", std::string());
    // A word other than FRONT or BACK, or none, gives NONE.
    tool->location = location == "FRONT" ? LEItem::LOCATION::FRONT
                     : location == "BACK" ? LEItem::LOCATION::BACK
                                          : LEItem::LOCATION::NONE;
    // The views are attached before SetIcon runs below, because SetIcon draws only through
    // iconView; called earlier, it would store the picture and show nothing.
    tool->iconView = engine::Ref<engine::Image>(iconImage);
    tool->subImageView = engine::Ref<engine::Image>(subImage);
    if (auto it = j.find("subImage"); it != j.end()) tool->subImage = ImageFrom(*it);
    SetImage(subImage, tool->subImage);
    tool->variantImages = ImagesFrom(j, "variantImages");
    tool->groupImages = ImagesFrom(j, "groupImages");
    // Set before the chooser is built, since ChooserPicture falls back to the icon for a value
    // without a variant picture.
    tool->SetIcon(j.contains("icon") ? ImageFrom(j["icon"]) : LEImage{});

    // The number it places, small in the corner, so tools of one look read apart.
    const int shown = *type == LEItem::TYPE::PORTAL ? IntFrom(j, "portal", 0) : tool->index;
    engine::Text* number = Label("Number", o, {12, -17}, {28, 18}, std::to_string(shown), 15, "FFFFFF");
    number->alignment = engine::TextAnchor::MiddleRight;
    number->raycastTarget = false;

    // The chooser: one button per value, calling the tool's selection.
    if (auto chooser = j.find("variants"); chooser != j.end() && chooser->is_object()) {
        auto op = ChooserOp(chooser->value("op", std::string()));
        std::vector<int> values;
        if (auto v = chooser->find("values"); v != chooser->end() && v->is_array())
            for (const auto& e : *v)
                if (e.is_number_integer()) values.push_back(e.get<int>());
        // With an unknown operation or no integer value there is no panel, `variants` stays empty,
        // and a long press on the tool shows nothing.
        if (op && !values.empty()) {
            // Each button takes 56 and the panel adds 8, so three values make 176. The clamp keeps
            // the whole panel on the 768-wide page: for a tool at x = -342 the centre moves to
            // -384 + 88 = -296.
            const float width = values.size() * (kToolSize + 4) + 8;
            const float x = std::clamp(at.x, -384 + width / 2, 384 - width / 2);
            // The panel is 60 high and centred 58 above the tool, so its lower edge is 28 above
            // the tool's centre, just clear of the tool's top edge at 26.
            engine::GameObject* panel = Node(name + "_Variants", choosers, {x, at.y + kToolSize + 6}, {width, kToolSize + 8});
            AddImage(panel, "panel", "102027", true);
            // Button centres are one pitch of 56 apart and symmetric about the panel: for three
            // values, -88 + 4 + 28 = -56, then 0 and 56.
            for (size_t i = 0; i < values.size(); ++i) {
                const int value = values[i];
                engine::GameObject* b =
                    Node("Variant_" + std::to_string(value), panel,
                         {-width / 2 + 4 + (kToolSize + 4) * (i + 0.5f), 0}, {kToolSize, kToolSize});
                engine::Image* bg = AddImage(b, "toggle", "546E7A", true);
                auto* button = b->AddComponent<engine::Button>();
                button->targetGraphic = engine::Ref<engine::Graphic>(bg);
                // The listener holds a Ref, not the raw pointer, and copies of `op` and `value`,
                // so a click after the tool is gone does nothing.
                engine::Ref<LEItem> ref(tool);
                button->onClick.AddListener([ref, op, value] {
                    if (LEItem* t = ref.get_if()) op(*t, value);
                });
                engine::GameObject* pic = Node("Icon", b, {0, 0}, {kToolSize - 12, kToolSize - 12});
                engine::Image* picImage = AddImage(pic, "");
                picImage->preserveAspect = true;
                picImage->raycastTarget = false;
                SetImage(picImage, ChooserPicture(*tool, value));
                Label("Value", b, {12, -17}, {28, 18}, std::to_string(value), 15, "FFFFFF")->raycastTarget = false;
            }
            // Handed over only now, finished; the OnSelected... operations hide the panel through
            // this reference.
            tool->variants = engine::Ref<engine::GameObject>(panel);
            panel->SetActive(false);
        }
    }
    return tool;
}

// One row of nine spawn-column toggles under its label.
std::vector<engine::Ref<engine::Toggle>> SpawnRow(engine::GameObject* page, const std::string& name, const char* label,
                                                  float y, const char* color, LevelEditorSceneHandler* handler,
                                                  int rowIndex) {
    std::vector<engine::Ref<engine::Toggle>> toggles;
    engine::GameObject* row = Node(name, page, {0, y}, {768, kSpawnRowGap});
    engine::Text* title = Label("Label", row, {-339, 0}, {82, kSpawnRowGap}, label, 15, "B0BEC5");
    title->alignment = engine::TextAnchor::MiddleRight;
    for (int x = 0; x < 9; ++x) {
        engine::GameObject* o = Node("Column_" + std::to_string(x), row, {ColumnX(x), 0}, {58, kSpawnRowGap - 6});
        engine::Image* face = AddImage(o, "toggle", "37474F", true);
        auto* toggle = o->AddComponent<engine::Toggle>();
        toggle->targetGraphic = engine::Ref<engine::Graphic>(face);
        engine::GameObject* on = Stretched("On", o);
        engine::Image* onImage = AddImage(on, "toggle", color, true);
        onImage->raycastTarget = false;
        toggle->graphic = engine::Ref<engine::Graphic>(onImage);
        Label("Text", o, {0, 0}, {58, kSpawnRowGap - 6}, std::to_string(x), 16, "FFFFFF")->raycastTarget = false;
        // The row index tells SpawnToggleChanged which list was edited. ShowSpawnColumns sets the
        // toggles without notifying, so only the designer's clicks come here. The raw handler
        // pointer relies on these toggles being children of the page that owns the handler.
        toggle->onValueChanged.AddListener([handler, rowIndex](bool) { handler->SpawnToggleChanged(rowIndex); });
        toggles.emplace_back(toggle);
    }
    return toggles;
}

}  // namespace

// Makes only what must exist before the first entry: the page object, its canvas, the two
// condition components and the event subscriptions. The views are left to BuildContent.
LevelEditorSceneHandler* LevelEditorSceneHandler::Build(engine::Transform& pages) {
    engine::GameObject* page = Stretched(kName, &pages.gameObject());
    // A drawing unit of its own above the play page's world-space effects (the booster rigs
    // stand in "UI" at order 40), so nothing of the board shows through the editor.
    auto* canvas = page->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = 60;
    auto* handler = page->AddComponent<LevelEditorSceneHandler>();
    auto* levelConditions = page->AddComponent<EditLevelConditions>();
    auto* winning = page->AddComponent<EditWinningConditions>();
    // BuildContent takes winningConditions from here for the inspector, and the load and save
    // steps use both references, so they are set before an event can reach the handler.
    handler->conditions = engine::Ref<EditLevelConditions>(levelConditions);
    handler->winningConditions = engine::Ref<EditWinningConditions>(winning);
    // The page's steps answer the conditions' requests.
    handler->subscriptions.push_back(levelConditions->OnLevelLoad.Subscribe(
        [handler](int index, bool checkModified, bool showError) { handler->LoadLevel(index, checkModified, showError); }));
    // The subscriptions are kept in the handler so that OnDestroy can drop them; the lambdas hold
    // a raw handler pointer.
    handler->subscriptions.push_back(
        levelConditions->OnSaveLevel.Subscribe([handler](int index) { handler->SaveLevel(index); }));
    handler->subscriptions.push_back(
        levelConditions->OnSaveNewLevel.Subscribe([handler](int index) { handler->SaveNewLevel(index); }));
    return handler;
}

void LevelEditorSceneHandler::BuildContent() {
    // Built on first entry: a game that never opens the editor makes none of its views.
    if (built) return;
    // Set before the work begins, so the views are built at most once for a page however often it
    // is entered.
    built = true;
    LevelEditorSceneHandler* handler = this;
    engine::GameObject* page = &gameObject();
    // The inspector at the end edits this component directly, and GetConditionsInspector later
    // reads the edits back from it.
    EditWinningConditions* winning = winningConditions.get();
    AddImage(Stretched("Background", page), "", "17212B");

    // Labels, buttons and the message line along the top.
    handler->levelNumLabel = engine::Ref<engine::Text>(Label("LevelNum", page, {-174, 640}, {390, 44}, "", 32, "FFFFFF"));
    handler->levelNumLabel->alignment = engine::TextAnchor::MiddleLeft;
    handler->levelInfoLabel = engine::Ref<engine::Text>(Label("LevelInfo", page, {190, 640}, {360, 44}, "", 22, "B0BEC5"));
    handler->levelInfoLabel->alignment = engine::TextAnchor::MiddleRight;
    MakeButton("Prev", page, {-330, 584}, {76, 56}, "<", "455A64", [handler] { handler->StepLevel(-1); });
    // Goes through the conditions component and not straight to the handler, so the request
    // arrives by the event that Build subscribed. The first flag asks for the unsaved-edits
    // question, the second for messages on failure.
    MakeButton("Load", page, {-190, 584}, {170, 56}, "Load", "1E88E5", [handler] {
        if (EditLevelConditions* c = handler->conditions.get_if()) c->LoadLevel(c->levelIndex, true, true);
    });
    MakeButton("Save", page, {0, 584}, {170, 56}, "Save", "43A047", [handler] {
        if (EditLevelConditions* c = handler->conditions.get_if()) c->SaveLevel(c->levelIndex);
    });
    MakeButton("SaveNew", page, {190, 584}, {170, 56}, "Save new", "FB8C00", [handler] {
        // levelLength is the level count taken at the last load. Indices start at 0, so with 40
        // levels this asks for index 40, the one place SaveNewLevel accepts.
        if (EditLevelConditions* c = handler->conditions.get_if()) c->SaveNewLevel(c->levelLength);
    });
    MakeButton("Next", page, {330, 584}, {76, 56}, ">", "455A64", [handler] { handler->StepLevel(+1); });
    engine::Text* messageText = Label("Message", page, {0, 530}, {740, 50}, "", 21, "FFE082");
    handler->messageLabel = engine::Ref<engine::Text>(messageText);

    // The preset pieces above the board: one slot per column.
    engine::GameObject* presetRow = Node("PresetRow", page, {0, kPresetRowY}, {768, 40});
    Label("Label", presetRow, {-339, 0}, {82, 36}, "Preset", 15, "B0BEC5")->alignment = engine::TextAnchor::MiddleRight;
    handler->preCellContrainer = engine::Ref<engine::GameObject>(presetRow);
    for (int x = 0; x < 9; ++x) {
        engine::GameObject* slot = Node("Pre_" + std::to_string(x), presetRow, {ColumnX(x), 0}, {40, 36});
        AddImage(slot, "", "263238");
        engine::GameObject* pic = Node("Piece", slot, {0, 0}, {34, 34});
        engine::Image* image = AddImage(pic, "");
        image->preserveAspect = true;
        image->raycastTarget = false;
        // Shown by ShowPresets when the loaded level has a preset in this column.
        pic->SetActive(false);
        handler->preCells.emplace_back(image);
    }

    // Spawn columns: where ordinary pieces, treasures and blockers drop in.
    handler->defaultSpawnToggles = SpawnRow(page, "DefaultSpawn", "Drop", kSpawnRowsY + 2 * kSpawnRowGap, "43A047", handler, 0);
    handler->treasureSpawnToggles = SpawnRow(page, "TreasureSpawn", "Treasure", kSpawnRowsY + kSpawnRowGap, "FDD835", handler, 1);
    handler->blockerSpawnToggles = SpawnRow(page, "BlockerSpawn", "Blocker", kSpawnRowsY, "8E24AA", handler, 2);

    // The board: 81 cells, cell k at column k mod 9 and row k / 9 from the bottom.
    engine::GameObject* boardParent = Node("Board", page, {0, 0}, {768, 1366});
    handler->cellContrainerParent = engine::Ref<engine::GameObject>(boardParent);
    // Centred on the fifth of the nine rows, four gaps below the top one, with a border of 4 on
    // each side from the extra 8.
    engine::GameObject* frame = Node("Frame", boardParent, {0, kBoardTopRowY - 4 * CELL_GAP_DISTANCE},
                                     {9 * CELL_GAP_DISTANCE + 8, 9 * CELL_GAP_DISTANCE + 8});
    AddImage(frame, "panel", "0B1117", true)->raycastTarget = false;
    engine::GameObject* cellParent = Stretched("Cells", boardParent);
    handler->cellContainer = engine::Ref<engine::GameObject>(cellParent);
    // Cells are added in order of k, so a position in `cells` is the cell number.
    for (int k = 0; k < MAX_CELL_COUNT; ++k) {
        engine::Ref<LECell> cell;
        engine::GameObject* o = EditorCells::CreateCell(*cellParent, k, &cell);
        auto* rect = o->GetOrAddComponent<engine::RectTransform>();
        // Both anchors at the middle of the parent, because CellPosition measures from the centre.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->anchoredPosition = CellPosition(k);
        handler->cells.push_back(cell);
    }
    EditorCells::SetCells(handler->cells);

    // The palette under the board, in the file's order.
    engine::GameObject* palette = Node("Palette", page, {0, 0}, {768, 1366});
    // A layer of its own for all the choosers, so that one open panel is not covered by tools
    // built after its own tool.
    engine::GameObject* choosers = Node("Choosers", page, {0, 0}, {768, 1366});
    auto* group = palette->AddComponent<engine::ToggleGroup>();
    // Lets the group stand with no toggle on, as it does before the first tool is chosen.
    group->allowSwitchOff = true;
    const auto settings = engine::Resources::LoadSettings("LevelEditorPalette");
    // At least 1, because the grid below divides by it and takes the remainder.
    const int columns = std::max(1, IntFrom(settings, "columns", 13));
    int n = 0;
    if (auto list = settings.find("tools"); list != settings.end() && list->is_array()) {
        for (const auto& j : *list) {
            // Rows fill from the left and go downwards, centred on the page. With 13 columns, tool
            // 0 is at x = -6 * 57 = -342, tool 12 at 342, and tool 13 starts the second row at y =
            // -268 - 57 = -325.
            const engine::Vector2 at{(n % columns - (columns - 1) / 2.0f) * kToolPitch,
                                     kPaletteTopY - (n / columns) * kToolPitch};
            LEItem* tool = BuildTool(j, palette, choosers, at, group);
            if (!tool) continue;
            ++n;
            // `tools` keeps the palette order for FindTool; the lists below are for lookup by
            // number and may drop a tool whose position is out of range or taken again later.
            handler->tools.emplace_back(tool);
            // Trailers share the piece list and conveyors the panel list, so their indices must
            // not clash with those of pieces and panels. Of several SHADE or ETC tools, the last
            // is kept.
            switch (tool->type) {
                case LEItem::TYPE::PIECE:
                case LEItem::TYPE::TRAILER: Put(handler->pieces, tool->index, tool); break;
                case LEItem::TYPE::PANEL:
                case LEItem::TYPE::CONVEYOR: Put(handler->panels, tool->index, tool); break;
                case LEItem::TYPE::SHADE: handler->shade = engine::Ref<LEItem>(tool); break;
                case LEItem::TYPE::ETC: handler->etc = engine::Ref<LEItem>(tool); break;
                // IN (1) goes to position 0 and OUT (2) to position 1. A portal tool without an
                // end gives -1, which Put ignores.
                case LEItem::TYPE::PORTAL: Put(handler->portal, static_cast<int>(tool->portal) - 1, tool); break;
                // Cage numbers count from 1; index 0 would give -1 and not be listed.
                case LEItem::TYPE::CAGE: Put(handler->cages, tool->index - 1, tool); break;
            }
        }
    }
    // The shown colour key: a plain toggle whose sub-choices are the six colours.
    {
        // Takes the grid place after the last tool. `n` is not advanced for it, which the row
        // count further down allows for.
        const engine::Vector2 at{(n % columns - (columns - 1) / 2.0f) * kToolPitch, kPaletteTopY - (n / columns) * kToolPitch};
        engine::GameObject* o = Node("EditItem_Colors", palette, at, {kToolSize, kToolSize});
        engine::Image* face = AddImage(o, "toggle", "455A64", true);
        auto* toggle = o->AddComponent<engine::Toggle>();
        toggle->targetGraphic = engine::Ref<engine::Graphic>(face);
        auto* item = o->AddComponent<EditItem>();
        const char* hex[] = {"E53935", "FDD835", "43A047", "1E88E5", "8E24AA", "FB8C00"};
        engine::GameObject* sub = Node("EditItem_Colors_Sub", choosers, {at.x - 120, at.y + kToolSize + 6},
                                       {6 * (kToolSize - 8) + 12, kToolSize});
        AddImage(sub, "panel", "102027", true);
        for (int i = 0; i < 6; ++i) {
            // Entry i has the colour of button i, and the button passes the same i to
            // OnSubSelected, so both follow the order of `hex`.
            item->subImages.push_back({"widget_circle", Hex(hex[i]), 0});
            // The pitch is 44 and the row is centred: the first button is at -132 + 22 = -110, the
            // sixth at 110.
            engine::GameObject* b = Node("Sub_" + std::to_string(i), sub,
                                         {-(6 * (kToolSize - 8)) / 2.0f + (kToolSize - 8) * (i + 0.5f), 0},
                                         {kToolSize - 12, kToolSize - 12});
            engine::Image* bg = AddImage(b, "widget_circle", hex[i]);
            auto* button = b->AddComponent<engine::Button>();
            button->targetGraphic = engine::Ref<engine::Graphic>(bg);
            engine::Ref<EditItem> ref(item);
            button->onClick.AddListener([ref, i] {
                if (EditItem* e = ref.get_if()) e->OnSubSelected(i);
            });
        }
        item->subPanel = engine::Ref<engine::GameObject>(sub);
        sub->SetActive(false);
        // Runs when the toggle goes on and also when it goes off, as the new state is not looked
        // at.
        toggle->onValueChanged.AddListener([item](bool) { item->OnSelected(); });
        engine::GameObject* pic = Node("Icon", o, {0, 0}, {kToolSize - 14, kToolSize - 14});
        engine::Image* picImage = AddImage(pic, "widget_circle", "E53935");
        picImage->raycastTarget = false;
        toggle->targetGraphic = engine::Ref<engine::Graphic>(picImage);
    }

    // The conditions inspector at the bottom.
    const float paletteBottom = kPaletteTopY - ((n + columns) / columns - 1) * kToolPitch - kToolSize / 2 - 8;
    // (n + columns) / columns is the number of rows with the colour key counted in: 39 tools in 13
    // columns plus the key need 52 / 13 = 4. The palette then ends at -268 - 171 - 26 - 8 = -473.
    // A shorter palette leaves the top at -440.
    const float inspectorTop = std::min(paletteBottom, -440.0f);
    // Measured down to y = -676, a little above the page's lower edge at -683. A top of -473
    // leaves a height of 203, so more palette rows make the inspector lower.
    const float inspectorHeight = inspectorTop + 676;
    ConditionsInspectorView* inspector =
        ConditionsInspectorView::Build(page, {0, inspectorTop - inspectorHeight / 2}, {748, inspectorHeight}, winning);
    // Edits in the inspector only mark the level; their values stay in the winning conditions
    // until EditedLevel collects them.
    inspector->onChanged = [handler] { handler->MarkModified(); };
    handler->inspector = engine::Ref<ConditionsInspectorView>(inspector);

    // Choosers draw over everything but the popups.
    choosers->transform().SetSiblingIndex(static_cast<int>(page->transform().childCount()) - 1);
}

// LoadLevel opens this popup by its name when a load would drop unsaved edits.
void LevelEditorSceneHandler::BuildPopups(engine::Transform& popups) { EditorConfirmPopup::Build(popups); }

// ---- entering ----

void LevelEditorSceneHandler::OnWillEnter(const engine::Value&) {
    // First, because on the first entry the cells passed on below do not exist until this has run.
    BuildContent();
    EditorCells::SetCells(cells);
    // What the cells want the designer to read (a drawing refused) goes to the message line.
    engine::Ref<LevelEditorSceneHandler> self(this);
    // The sink is kept outside the page, so it holds a Ref and does nothing once the page is gone.
    // OnDestroy removes it as well.
    LEHelper::SetMessageSink([self](const std::string& text) {
        if (LevelEditorSceneHandler* page = self.get_if()) page->ShowMessage(text);
    });
}

void LevelEditorSceneHandler::OnDidEnter(const engine::Value& param) {
    // The level handed in: its index in the first theme, or its key (the play page's level).
    int index = levelIdx;
    if (auto i = param.AsInt()) {
        // With neither a number nor a known key, the index used last stands, so coming back
        // without a parameter opens the same level.
        index = *i;
    } else if (auto key = param.AsString()) {
        if (auto found = EditorCells::IndexOfKey(*key)) index = *found;
    }
    // checkModified is false: entering the page loads at once, without asking about edits left
    // from an earlier visit.
    LoadLevel(index, false, true);
}

// ---- the steps ----

void LevelEditorSceneHandler::StepLevel(int delta) {
    const int count = EditorCells::LevelCount();
    // With no levels at all there is no first or last one to speak of, so nothing is said.
    if (count <= 0) return;
    // Steps do not wrap round. With 40 levels, +1 from index 39 gives 40, which is refused with a
    // message.
    const int next = levelIdx + delta;
    if (next < 0 || next >= count) {
        ShowMessage(delta < 0 ? "This is the first level" : "This is the last level");
        return;
    }
    // levelIdx is left alone here; LoadLevel changes it once the new level has been taken, so a
    // failed or cancelled step stays on the old number.
    if (EditLevelConditions* c = conditions.get_if()) c->LoadLevel(next, true, true);
}

// Returns true only when the level was loaded during this call. Everything that can refuse comes
// before the first assignment to `original`, so after a failure the page still has its previous
// level, index and `modified` flag.
bool LevelEditorSceneHandler::LoadLevel(int index, bool checkModified, bool showError) {
    if (skipNextLoad) {
        // A refused save-new asks for no load of the level it did not make.
        skipNextLoad = false;
        return false;
    }
    // This branch only asks. The load itself is made by the callback, with checkModified false so
    // that the question does not come a second time.
    if (checkModified && modified) {
        const std::string question = "Level " + std::to_string(levelIdx + 1) +
                                     " has unsaved edits.\nDiscard them and load level " + std::to_string(index + 1) + "?";
        engine::Ref<LevelEditorSceneHandler> self(this);
        const bool shown = PopupManager::Show(EditorConfirmPopup::NAME, engine::Value(question),
                                              [self, index, showError](const engine::Value& result) {
                                                  // The answer may arrive after the page is destroyed,
                                                  // hence the Ref.
                                                  LevelEditorSceneHandler* page = self.get_if();
                                                  if (!page) return;
                                                  // Any result but the string "yes", including one
                                                  // that is no string, keeps the edits.
                                                  if (result.AsString().value_or("") == "yes")
                                                      page->LoadLevel(index, false, showError);
                                                  else
                                                      page->ShowMessage("Load cancelled; the edits are kept");
                                              });
        if (!shown) ShowMessage("Unsaved edits: save them first, or load again once the popup can open");
        // False here means not loaded yet; a "yes" loads later, from the callback.
        return false;
    }
    std::string error;
    std::shared_ptr<Data::Level> loaded = EditorCells::ReadLevel(index, &error);
    if (!loaded) {
        if (showError) ShowMessage("Level " + std::to_string(index + 1) + " not loaded: " + error);
        return false;
    }
    // The conditions first, on a copy, so a refusal leaves everything as it was.
    {
        // SetConditionsInspector may change the level it is given and fills the component it is
        // called on, so both are throwaways: `trial` for the level and `probe` for the page's
        // winning conditions.
        Data::Level trial = *loaded;
        EditWinningConditions probe;
        if (!probe.SetConditionsInspector(trial, &error)) {
            if (showError) ShowMessage("Level " + std::to_string(index + 1) + " not loaded: " + error);
            return false;
        }
    }
    if (!EditorCells::CellsFromLevel(*loaded, &error)) {
        // The cells take the level whole or not at all; the previous level goes back.
        if (level) EditorCells::CellsFromLevel(*level, nullptr);
        // The restoring call was given nullptr, so `error` still tells why the new level was
        // refused.
        if (showError) ShowMessage("Level " + std::to_string(index + 1) + " not loaded: " + error);
        return false;
    }
    // The level as read, and what a save of it without an edit would write: a field the designer
    // leaves alone is saved as it was read, so the arrays the inspector brings to their lengths do
    // not change the file.
    original = std::make_shared<Data::Level>(*loaded);
    // This may alter *loaded, for example the lengths of its arrays, which is why `original` was
    // copied first. The result is not tested, as the trial above has already passed.
    winningConditions->SetConditionsInspector(*loaded);
    baseline = std::make_shared<Data::Level>(*loaded);
    // Set followed by get with nothing edited between them: the same round trip EditedLevel makes
    // later. A field that differs from this copy was therefore changed by the designer.
    winningConditions->GetConditionsInspector(*baseline);
    // Replaced only now, because the failure path above still needs the previous level to put its
    // cells back.
    level = loaded;
    LevelIdx(index);
    conditions->author = level->author.value_or("");
    // Taken afresh on each load, so after a new level was added the Save new button aims at the
    // next free index.
    conditions->levelLength = EditorCells::LevelCount();
    // This and ShowPresets read `level` and do not test it, so they must come after it is set.
    ShowSpawnColumns();
    ShowPresets();
    if (ConditionsInspectorView* view = inspector.get_if()) view->Refresh();
    // Cleared after the views are filled, so a change reported while filling them does not leave a
    // fresh level marked as edited.
    modified = false;
    // The label shows the level number and the edit mark, so it is drawn after both are settled.
    RefreshLabels();
    ShowMessage("Loaded level " + std::to_string(index + 1) + " (" + level->key.value_or("") + ")");
    return true;
}

// Puts together what a save would write, without changing the page. It starts from a copy of the
// loaded level, so a field that none of the steps below writes goes through as it is. With no
// level loaded it starts from an empty one.
Data::Level LevelEditorSceneHandler::EditedLevel() const {
    Data::Level out = level ? *level : Data::Level{};
    winningConditions->GetConditionsInspector(out);
    // Has to follow the inspector's values, which it compares, and precede the cells, so that what
    // the cells write is not put back to the values read.
    if (original && baseline) KeepUnedited(out, *original, *baseline);
    EditorCells::CellsToLevel(out);
    // A list no toggle changed stays as the level had it (absent stays absent); a changed one
    // is the columns switched on, [] when none is.
    auto columns = [](const std::vector<engine::Ref<engine::Toggle>>& toggles, const Data::OptInts& was,
                      bool changed) -> Data::OptInts {
        // `was` tells an absent list from an empty one, which the toggles cannot: both show nine
        // toggles off.
        if (!changed) return was;
        // The position in the row is the column number, so columns 0 and 3 switched on give [0,
        // 3], in rising order.
        std::vector<int> on;
        for (size_t x = 0; x < toggles.size(); ++x)
            if (engine::Toggle* t = toggles[x].get_if(); t && t->isOn()) on.push_back(static_cast<int>(x));
        return on;
    };
    out.defaultSpawnColumn = columns(defaultSpawnToggles, out.defaultSpawnColumn, spawnChanged[0]);
    out.treasureSpawnColumn = columns(treasureSpawnToggles, out.treasureSpawnColumn, spawnChanged[1]);
    out.blockerSpawnColumn = columns(blockerSpawnToggles, out.blockerSpawnColumn, spawnChanged[2]);
    return out;
}

// Undoes what the inspector's round trip alone did to a field. If an array was read with 3 entries
// and the inspector brings it to 5, an untouched one equals `unedited` and goes back to the 3 as
// read; with one entry edited it differs and is kept with all 5.
void LevelEditorSceneHandler::KeepUnedited(Data::Level& out, const Data::Level& read, const Data::Level& unedited) {
    // Takes a pointer to member, so one comparison serves fields of different types. The field is
    // judged as a whole: one changed element keeps the entire edited array.
    auto keep = [&](auto member) {
        if (out.*member == unedited.*member) out.*member = read.*member;
    };
    using L = Data::Level;
    // The effect absorber moves into blocker slot 0 and back: the six fields go together.
    if (out.blockerInfos == unedited.blockerInfos && out.effectAbsorberEnable == unedited.effectAbsorberEnable &&
        out.effectAbsorberGenerateInterval == unedited.effectAbsorberGenerateInterval &&
        out.effectAbsorberMinNumber == unedited.effectAbsorberMinNumber &&
        out.effectAbsorberMaxNumber == unedited.effectAbsorberMaxNumber &&
        out.effectAbsorberGenerateCount == unedited.effectAbsorberGenerateCount) {
        // One edit among the six keeps all six as edited. Restored singly, the blocker slots could
        // come from one form and the absorber fields from the other, and the absorber would be
        // lost or doubled.
        out.blockerInfos = read.blockerInfos;
        out.effectAbsorberEnable = read.effectAbsorberEnable;
        out.effectAbsorberGenerateInterval = read.effectAbsorberGenerateInterval;
        out.effectAbsorberMinNumber = read.effectAbsorberMinNumber;
        out.effectAbsorberMaxNumber = read.effectAbsorberMaxNumber;
        out.effectAbsorberGenerateCount = read.effectAbsorberGenerateCount;
    }
    // A field the inspector writes but that is named neither here nor above is saved in the
    // inspector's form, even when nobody touched it. A new inspector field needs its own line.
    keep(&L::moveBombEnable);
    keep(&L::moveBombGenerateInterval);
    keep(&L::moveBombMinNumber);
    keep(&L::moveBombMaxNumber);
    keep(&L::moveBombGenerateCount);
    keep(&L::defaultFallBackTime);
    keep(&L::missionDatas);
    keep(&L::allowedMoves);
    keep(&L::scoreToReach);
    keep(&L::climberMaxOnScreen);
    keep(&L::climberGenerateInterval);
    keep(&L::randomchangerEnable);
    keep(&L::randomchangerGenerateInterval);
    keep(&L::randomchangerMinNumber);
    keep(&L::randomchangerMaxNumber);
    keep(&L::randomChangerGenerateCount);
    keep(&L::randomchangerConvertProbability);
    keep(&L::specificBlockGenerate);
    keep(&L::difficulty);
    keep(&L::hardProbability);
    keep(&L::normalProbability);
    keep(&L::easyProbability);
    keep(&L::hardToNormalFailCount);
    keep(&L::normalToEasyFailCount);
    keep(&L::blockSpreaderGeneratePiece);
    keep(&L::blockSpreaderGenerateColor);
    keep(&L::bonusTypeIndex);
    keep(&L::specialCreatorInfos);
    keep(&L::blockers);
    keep(&L::specialPieces);
}

// Writes the edited level over the one it was loaded from. Each refusal returns before `level`,
// `original` or `modified` is touched, so the designer can correct the problem and save again.
bool LevelEditorSceneHandler::SaveLevel(int index) {
    // Counts the requests, refused ones included, as it is raised before the first check.
    ++savesDone;
    if (!level) {
        ShowMessage("Nothing to save: no level is loaded");
        return false;
    }
    // The views hold the level at levelIdx; under another index its contents would overwrite a
    // different level.
    if (index != levelIdx) {
        ShowMessage("Save writes the level being edited (" + std::to_string(levelIdx + 1) + "), not " +
                    std::to_string(index + 1));
        return false;
    }
    Data::Level out = EditedLevel();
    std::vector<std::string> issues = EditorCells::WriteLevel(index, out);
    // An empty list is success; otherwise the texts are shown together on the message line.
    if (!issues.empty()) {
        ShowMessage("Not saved: " + Joined(issues));
        return false;
    }
    // What was written is now the level as read.
    original = std::make_shared<Data::Level>(out);
    *level = out;
    // Sets the inspector and `baseline` up again as LoadLevel does, now from the saved level. With
    // the old baseline, a value changed back to what it was before this save would pass for
    // unedited.
    winningConditions->SetConditionsInspector(*level);
    baseline = std::make_shared<Data::Level>(*level);
    winningConditions->GetConditionsInspector(*baseline);
    // The spawnChanged flags are left as they are until the next load. A changed row goes on being
    // read from its toggles, which agree with what was just saved.
    modified = false;
    RefreshLabels();
    ShowMessage("Saved level " + std::to_string(index + 1) + " (" + level->key.value_or("") + "); assets rebuilt");
    return true;
}

bool LevelEditorSceneHandler::SaveNewLevel(int index) {
    ++savesDone;
    // Assumes refusal: each early return below leaves the flag up, and only a finished write takes
    // it down. LoadLevel clears it when it swallows the one load that follows.
    skipNextLoad = true;
    if (!level) {
        ShowMessage("Nothing to save: no level is loaded");
        return false;
    }
    const int count = EditorCells::LevelCount();
    // A new level can only be appended. With 40 levels, only index 40 is taken, which the message
    // calls level 41.
    if (index != count) {
        ShowMessage("Save new adds level " + std::to_string(count + 1) + " after the last; not " +
                    std::to_string(index + 1));
        return false;
    }
    Data::Level out = EditedLevel();
    std::string made;
    // `made` is filled in by the call and used to name the new level in the message.
    std::vector<std::string> issues = EditorCells::WriteNewLevel(index, out, &made);
    if (!issues.empty()) {
        ShowMessage("Not saved: " + Joined(issues));
        return false;
    }
    skipNextLoad = false;
    // The edits are now stored in the new level, so a load that follows does not ask about
    // discarding them.
    modified = false;
    ShowMessage("Saved new level " + std::to_string(index + 1) + " as " + made + "; assets rebuilt");
    return true;
}

std::string LevelEditorSceneHandler::Joined(const std::vector<std::string>& issues) {
    std::string text;
    // The separator goes before each text but the first: "a" and "b" give "a; b", and an empty
    // list gives an empty string.
    for (const auto& i : issues) text += (text.empty() ? "" : "; ") + i;
    return text;
}

// ---- what the page shows ----

void LevelEditorSceneHandler::RefreshLabels() {
    // levelIdx counts from 0 and the label from 1: index 4 reads "Level 5", then the key if there
    // is one, then a star while there are unsaved edits.
    if (engine::Text* num = levelNumLabel.get_if())
        num->text = "Level " + std::to_string(levelIdx + 1) + (level && level->key ? "  " + *level->key : "") +
                    (modified ? "  *" : "");
    if (engine::Text* info = levelInfoLabel.get_if()) {
        std::string text = Function::DataSet();
        if (EditWinningConditions* w = winningConditions.get_if()) text += "  " + std::to_string(w->allowedMoves) + " moves";
        if (level && level->author && !level->author->empty()) text += "  by " + *level->author;
        info->text = text;
    }
}

void LevelEditorSceneHandler::SpawnToggleChanged(int row) {
    // Only the row that was clicked is flagged, so the other two lists are saved just as the level
    // had them. A row outside 0 to 2 still marks the level as edited.
    if (row >= 0 && row < 3) spawnChanged[row] = true;
    MarkModified();
}

void LevelEditorSceneHandler::ShowSpawnColumns() {
    // The toggles are about to show the level's own lists, so no row counts as changed from here
    // on.
    spawnChanged = {false, false, false};
    auto show = [](const std::vector<engine::Ref<engine::Toggle>>& toggles, const Data::OptInts& columns) {
        for (size_t x = 0; x < toggles.size(); ++x) {
            // An absent list shows every toggle off, just like an empty one. A column number
            // outside 0 to 8 matches no toggle and is not shown, yet it stays in the list as long
            // as the row is not changed.
            const bool on = columns && std::find(columns->begin(), columns->end(), static_cast<int>(x)) != columns->end();
            // Without notifying, because the toggles' listeners would call SpawnToggleChanged and
            // flag a row that was only being loaded.
            if (engine::Toggle* t = toggles[x].get_if()) t->SetIsOnWithoutNotify(on);
        }
    };
    show(defaultSpawnToggles, level->defaultSpawnColumn);
    show(treasureSpawnToggles, level->treasureSpawnColumn);
    show(blockerSpawnToggles, level->blockerSpawnColumn);
}

void LevelEditorSceneHandler::ShowPresets() {
    // All slots are hidden first, so a column without a preset does not keep the previous level's
    // picture, and a level with no list shows none.
    for (auto& ref : preCells)
        if (engine::Image* image = ref.get_if()) image->gameObject().SetActive(false);
    if (!level->prePieceDatas) return;
    for (const Data::PresetData& preset : *level->prePieceDatas) {
        const ExtraPresetData p = ExtraPresetData::Parse(preset.param.value_or(""));
        // Presets outside the nine columns are not drawn. Of two in one column, the later one is
        // shown.
        if (p.posx < 0 || p.posx >= static_cast<int>(preCells.size())) continue;
        engine::Image* image = preCells[p.posx].get_if();
        if (!image) continue;
        // A piece with no tool of its own is drawn with the tool of piece 0; if that is missing
        // too, the picture stays empty.
        LEItem* tool = PieceTool(p.index) ? PieceTool(p.index) : PieceTool(0);
        LEImage picture = tool ? tool->Icon() : LEImage{};
        // The colour is a position in variantImages; one outside the list leaves the tool's icon.
        if (tool && p.color >= 0 && p.color < static_cast<int>(tool->variantImages.size()))
            picture = tool->variantImages[p.color];
        SetImage(image, picture);
        image->gameObject().SetActive(true);
    }
}

void LevelEditorSceneHandler::Update() {
    // Left and Right load the previous and next level; held, they repeat after a delay.
    // A tap (down and up in one frame) counts as a press.
    const bool leftDown = engine::Input::GetKeyDown("Left"), rightDown = engine::Input::GetKeyDown("Right");
    const bool left = engine::Input::GetKey("Left") || leftDown, right = engine::Input::GetKey("Right") || rightDown;
    // Both keys together cancel out to 0 and end the repeat, like no key at all.
    const int delta = right && !left ? 1 : left && !right ? -1 : 0;
    // An open popup also stops the keys, so the question about unsaved edits is not followed by
    // more steps behind it. A key still held when the popup closes counts as a new press.
    if (PopupManager::CurrentPopup() || delta == 0) {
        needContinuousKey = false;
        inputHoldSec = 0;
        return;
    }
    // Unscaled, so the repeat keeps its pace whatever the game's time scale.
    const float dt = static_cast<float>(engine::Time::unscaledDeltaTime());
    // A fresh press steps at once and starts the delay again. The second condition catches a key
    // that was already down when the other was released or a popup closed, for which no key-down
    // comes.
    if ((delta > 0 ? rightDown : leftDown) || !needContinuousKey) {
        needContinuousKey = true;
        inputHoldSec = 0;
        time = 0;
        StepLevel(delta);
        return;
    }
    inputHoldSec += dt;
    // Until the delay has passed, `time` stays 0, so the repeat interval is counted only after it.
    if (inputHoldSec < KEYBOARD_INPUT_DELAY) return;
    time += dt;
    // At most one step a frame, and the excess is dropped: with frames of 0.04 s, `time` runs
    // 0.04, 0.08, 0.12, so every third frame steps.
    if (time >= kRepeatInterval) {
        time = 0;
        StepLevel(delta);
    }
}
