/*
 * Draws one square of the 9 x 9 board, keeps its state and turns pointer input into edits. Update
 * finds the hovered cell and leads to Paint or Remove, which act by the tool in
 * LEHelper::CurrentItem; UpdateForLoadedLevelData works the other way and redraws the images from
 * state already filled in. Belts, trailers and scrolls run over several cells, so their strokes
 * gather in lists shared through LEHelper and are closed on release. The palette belongs to the
 * page, which may be absent, so lookups through Scene() are tested for null. UpdateImageActive
 * comes after a change to show the layers that have a sprite.
 */
#include "editor/LECell.h"

#include <algorithm>

#include "editor/LEHelper.h"
#include "editor/LEItem.h"
#include "editor/LevelEditorSceneHandler.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "leveldata/MechanismDrawing.h"
#include "modules/utility/SpriteCacheManager.h"
#include "obstacles/BurstCakePanel.h"
#include "obstacles/ConveyorControl.h"
#include "obstacles/LavaCakePlatePanel.h"
#include "obstacles/MagicScrollPanel.h"
#include "obstacles/PancakeFountainPlatePanel.h"
#include "obstacles/SwitchPanel.h"
#include "obstacles/TrailerPiece.h"

using engine::Image;
using TYPE = LEItem::TYPE;

namespace {

// Piece numbers, compared with pieceIndex. The longer list after them holds panel numbers,
// compared with panelIndex or used to find a panel tool. The two numberings are independent of
// each other.
constexpr int kTimeBomb = 14, kTrailer = 50, kTrailerGoal = 51;
constexpr int kBasic = 0, kEmpty = 1, kInvisible = 2, kCreator = 3, kSpecialCreator = 4, kBurstCake = 22,
              kColorIcing = 26, kLavaCake = 30, kSwitch = 31, kFountain = 33, kJamJar = 35, kCookieCutter = 55,
              kClockwisePlate = 56, kCounterPlate = 57, kBeltTool = 62, kMagicScroll = 65, kLamp = 67;
// The type of a belt record: where the cell sits on its belt. A begin has its open side at dirIn
// and an end at dirOut; a middle has none.
constexpr int kBegin = 0, kMiddle = 1, kEnd = 2;
constexpr float kPortalOffset = 20;
// A picture the palette does not have: drawn as the engine's visible placeholder.
const LEImage kMissing{"editor_missing_variant"};

engine::SpritePtr SpriteOf(const std::string& name) {
    // An empty name gives no sprite, which HasSprite and UpdateImageActive take as nothing to
    // show. A name that is not found gives the placeholder instead, so the gap stays visible on
    // the board.
    if (name.empty()) return nullptr;
    if (auto* cache = OrvModule::Utility::SpriteCacheManager::Instance())
        if (auto sprite = cache->GetSprite(name)) return sprite;
    return engine::Sprites::FindOrPlaceholder(name);
}

void SetRotation(Image* image, float degrees) {
    if (image) image->transform().SetLocalEulerAngles({0, 0, degrees});
}

// The sprite and colour of a picture, and its rotation when asked.
void Draw(Image* image, const LEImage& picture, bool rotation = false) {
    // Unless rotation is asked for, the image keeps the angle it had, so code that reuses an image
    // for another picture must reset the angle itself.
    if (!image) return;
    image->SetSprite(SpriteOf(picture.sprite));
    image->SetColor(picture.color);
    if (rotation) SetRotation(image, picture.rotation);
}

// Belts and plates are drawn over the piece, see-through.
void DrawBelt(Image* image, const LEImage& picture) {
    Draw(image, picture);
    // Draw has just set the picture's full colour; the alpha is then cut to 60 percent, so 1
    // becomes 0.6 and the piece shows through.
    if (image) image->SetColor({picture.color.r, picture.color.g, picture.color.b, picture.color.a * 0.6f});
}

void Clear(Image* image) {
    // Just the sprite goes. Callers that need the colour, rotation or scale back at their defaults
    // reset those separately, as ResetPanel does.
    if (image) image->SetSprite(nullptr);
}

bool HasSprite(const Image* image) {
    return image && image->sprite() != nullptr;
}

void Show(Image* image, bool active) {
    if (image) image->gameObject().SetActive(active);
}

// Native size, but never past `largest` (a mark stays in its corner of the cell).
void SetNativeSize(Image* image, float largest = LECell::kViewSize) {
    if (image && image->sprite()) {
        const engine::Vector2 size = image->nativeSize();
        // The cap at 1 means pictures shrink but do not grow. A 200 x 100 picture with a limit of
        // 50 gets the scale 50 / 200 = 0.25 and ends at 50 x 25. The 1.0f inside max keeps an
        // empty size from dividing by zero.
        const float scale = std::min(1.0f, largest / std::max({size.x, size.y, 1.0f}));
        image->rectTransform().sizeDelta = {size.x * scale, size.y * scale};
    }
}

// The trailer road's mark of a cell: a star on the way, the goal's doll at the end.
void DrawTrailerMark(LECell* cell, bool goal) {
    Image* mark = cell->trailerImg.get_if();
    Draw(mark, LEImage{goal ? "fish_doll" : "obj_star_s"});
    SetNativeSize(mark, LECell::kViewSize * 0.45f);
    Show(mark, true);
}

int ToolColor(const LEItem* tool) {
    return static_cast<int>(tool->color);
}
int ToolStrength(const LEItem* tool) {
    return static_cast<int>(tool->strength);
}

// Variant v of a tool; outside its variants the placeholder, logged.
const LEImage& Variant(const LEItem* tool, int v, const char* where) {
    // A null tool, a negative v and one past the end all fall through to the placeholder, so
    // callers can pass computed numbers such as colorIndex - 1 unchecked. The result is a
    // reference into the tool's own list, or to the static kMissing.
    if (tool && v >= 0 && v < static_cast<int>(tool->variantImages.size()))
        return tool->variantImages[static_cast<size_t>(v)];
    engine::Log::Warning(std::string("LECell.") + where + " : variant " + std::to_string(v) + " is not on the tool; " +
                         "a placeholder is drawn");
    return kMissing;
}

const LEImage& GroupImage(const LEItem* tool, int i, const char* where) {
    if (tool && i >= 0 && i < static_cast<int>(tool->groupImages.size()))
        return tool->groupImages[static_cast<size_t>(i)];
    engine::Log::Warning(std::string("LECell.") + where + " : the tool has no picture " + std::to_string(i));
    return kMissing;
}

bool ShiftHeld() {
    return engine::Input::GetKey("LeftShift") || engine::Input::GetKey("RightShift");
}
bool LeftAltHeld() {
    return engine::Input::GetKey("LeftAlt");
}
bool LeftCtrlHeld() {
    return engine::Input::GetKey("LeftCtrl");
}
bool PrimaryHeld() {
    // A click presses and releases in one frame; that press still paints.
    return engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonDown(0);
}

// The cell under the pointer this frame, found once per frame for all 81.
LECell* HoveredCell() {
    static int64_t frame = -1;
    static engine::Ref<LECell> hovered;
    // The statics are shared by all cells: whichever cell updates first in a frame does the
    // lookup, and the frame number tells the others that the result is fresh.
    if (engine::Time::frameCount() != frame) {
        frame = engine::Time::frameCount();
        hovered = nullptr;
        engine::GameObject* target = engine::Input::System().PointerTarget(engine::Input::mousePosition());
        // The pointer's target may be a child of a cell, so the walk climbs the parents until one
        // carries an LECell. Reaching the top without one leaves no hovered cell.
        for (engine::Transform* t = target ? &target->transform() : nullptr; t; t = t->parent())
            if (auto* cell = t->gameObject().GetComponent<LECell>()) {
                hovered = engine::Ref<LECell>(cell);
                break;
            }
    }
    return hovered.get_if();
}

ConveyorControl::Info BeltInfo(const std::string& text) {
    return ConveyorControl::ConvertToPanelInfo(text);
}

void SetLabel(engine::Text* label, int value) {
    // Zero and below stand for "no number": the text is emptied and the label object is switched
    // off.
    if (!label) return;
    label->text = value > 0 ? std::to_string(value) : "";
    label->gameObject().SetActive(value > 0);
}

}  // namespace

// ---- the view ----

LECell* LECell::Create(engine::GameObject* parent, int index) {
    auto go = engine::GameObject::Create("Cell_" + std::to_string(index), parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {kViewSize, kViewSize};
    // The hit area: the floor can be hidden, the cell still takes the pointer.
    auto* hit = go->AddComponent<Image>();
    hit->SetColor(engine::Color::clear);
    auto* cell = go->AddComponent<LECell>();

    // Makes one centred child image; the calls below run from the floor forward to the selection
    // tint, and the belt is placed after the piece for that reason. Keep the order when adding a
    // layer.
    auto image = [&](const char* name, float size, engine::Vector2 at = {0, 0}) {
        auto child = engine::GameObject::Create(name, go.get());
        auto* r = child->AddComponent<engine::RectTransform>();
        r->sizeDelta = {size, size};
        r->anchoredPosition = at;
        auto* img = child->AddComponent<Image>();
        // The children let the pointer through, so the cell's own transparent image is what gets
        // hit, whatever layers are showing.
        img->raycastTarget = false;
        img->preserveAspect = true;
        return engine::Ref<Image>(img);
    };
    auto label = [&](const char* name, engine::Vector2 at, engine::Color color) {
        auto child = engine::GameObject::Create(name, go.get());
        auto* r = child->AddComponent<engine::RectTransform>();
        r->sizeDelta = {kViewSize * 0.5f, kViewSize * 0.4f};
        r->anchoredPosition = at;
        auto* text = child->AddComponent<engine::Text>();
        text->fontSize = 20;
        text->SetColor(color);
        text->raycastTarget = false;
        text->alignment = engine::TextAnchor::MiddleCenter;
        return engine::Ref<engine::Text>(text);
    };
    const float s = kViewSize, q = kViewSize / 4;
    cell->defaultImg = image("Floor", s);
    // The floor has to fill the square, so it is the one image that may be stretched out of
    // proportion.
    cell->defaultImg.get_if()->preserveAspect = false;
    cell->shadeImg = image("Shade", s);
    cell->backPanelImg = image("BackPanel", s);
    cell->pieceImg = image("Piece", s * 0.8f);
    cell->pieceSubImg = image("PieceSub", s * 0.8f);
    // Over the piece, see-through: a belt's direction stays readable on a full board.
    cell->conveyorImg = image("Conveyor", s);
    cell->frontPanelImg = image("FrontPanel", s);
    cell->panelSubImg = image("PanelSub", s);
    cell->cageImg = image("Cage", s);
    cell->portalImg = image("Portal", s * 0.6f);
    cell->trailerImg = image("Trailer", s * 0.5f, {q, q});
    cell->sinkerGoalImg = image("SinkerGoal", s * 0.3f, {-q - 4, -q - 4});
    cell->sinkerGoalImg.get_if()->SetColor(engine::Color::FromHex("FFB300").value_or(engine::Color::yellow));
    cell->climberSpawnImg = image("ClimberSpawn", s * 0.3f, {q + 4, -q - 4});
    cell->climberSpawnImg.get_if()->SetColor(engine::Color::FromHex("4FC3F7").value_or(engine::Color::cyan));
    cell->selectionImg = image("Selection", s);
    cell->selectionImg.get_if()->SetColor({1, 1, 0, 0.35f});
    {
        auto markers = engine::GameObject::Create("ConveyorPortal", go.get());
        markers->AddComponent<engine::RectTransform>()->sizeDelta = {s, s};
        // Left, down, right, up: the position in this table is the belt direction number 0 to 3.
        // ActiveConveyorPortal picks a child by that number, so neither the order nor the number
        // of children may change on its own.
        const engine::Vector2 sides[4] = {{-s / 2 + 4, 0}, {0, -s / 2 + 4}, {s / 2 - 4, 0}, {0, s / 2 - 4}};
        const char* names[4] = {"LEFT", "DOWN", "RIGHT", "UP"};
        for (int d = 0; d < 4; ++d) {
            auto marker = engine::GameObject::Create(names[d], markers.get());
            auto* r = marker->AddComponent<engine::RectTransform>();
            // Even directions are the left and right edges and get an upright bar 8 wide; odd ones
            // are the bottom and top edges and get a lying bar 8 high.
            r->sizeDelta = d % 2 == 0 ? engine::Vector2{8, s * 0.6f} : engine::Vector2{s * 0.6f, 8};
            r->anchoredPosition = sides[d];
            auto* img = marker->AddComponent<Image>();
            img->raycastTarget = false;
            img->SetColor(engine::Color::FromHex("FFEB3B").value_or(engine::Color::yellow));
        }
    }
    const engine::Color white = engine::Color::white;
    cell->fallbackTimeLabel = label("FallbackTime", {q, -q}, white);
    cell->portalIndexLabel = label("PortalIndex", {-q, q}, engine::Color::FromHex("CE93D8").value_or(white));
    cell->conveyorPortalIndexLabel = label("ConveyorPortalIndex", {-q, -q}, engine::Color::FromHex("FFEB3B").value_or(white));
    cell->switchPanelIndexLabel = label("SwitchPanelIndex", {q, q}, engine::Color::FromHex("A5D6A7").value_or(white));
    cell->glassPanelConditionIndexLabel = label("GlassCondition", {0, 0}, white);
    cell->glassPanelConditionIndexLabel.get_if()->gameObject().SetActive(false);
    // Has to come last: it writes to the images and labels made above.
    cell->Init(index);
    return cell;
}

void LECell::Init(int index) {
    Index = index;
    // The index counts along rows of nine, so index = x + 9 * y. Index 30 gives x = 3 and y = 3.
    // Rows count upwards: the cell above is index + 9 and the cell to the right is index + 1.
    PT = Point(index % 9, index / 9);
    ResetAllImages();
    SetLabel(fallbackTimeLabel.get_if(), 0);
    SetLabel(portalIndexLabel.get_if(), 0);
    SetLabel(conveyorPortalIndexLabel.get_if(), 0);
    SetLabel(switchPanelIndexLabel.get_if(), 0);
}

LevelEditorSceneHandler* LECell::Scene() {
    return LevelEditorSceneHandler::Instance();
}

void LECell::Touched() {
    if (LevelEditorSceneHandler* page = Scene()) page->MarkModified();
}

void LECell::PortalIndex(int value) {
    // Field and label change together here and in the three setters below. Code that writes the
    // field directly must refresh the label itself, as ResetAllData does.
    portalIndex = value;
    SetLabel(portalIndexLabel.get_if(), value);
}
void LECell::FallbackTime(int value) {
    fallbackTime = value;
    SetLabel(fallbackTimeLabel.get_if(), value);
}
void LECell::ConveyorPortalIndex(int value) {
    conveyorPortalIndex = value;
    SetLabel(conveyorPortalIndexLabel.get_if(), value);
}
void LECell::SwitchPanelIndex(int value) {
    switchPanelIndex = value;
    SetLabel(switchPanelIndexLabel.get_if(), value);
}

void LECell::ActiveSelection(bool active) {
    Show(selectionImg.get_if(), active);
}

bool LECell::IsConveyor() const {
    // Decided by the picture and not by conveyorInfo: during a belt stroke UpdateConveyor has
    // already drawn the cell while its record is still empty.
    return HasSprite(conveyorImg.get_if());
}

// ---- pointer ----

void LECell::OnPointerEnter() {
    isMouseOver = true;
    // This is how a drag paints: each cell the pointer enters with the button held is painted at
    // once. With no tool chosen the cell is merely marked as hovered.
    if (PrimaryHeld() && LEHelper::CurrentItem) Paint();
}

void LECell::Paint() {
    // Expects a current tool; OnPointerEnter and Update test for one before calling.
    LEItem* tool = LEHelper::CurrentItem;
    Touched();
    switch (tool->type) {
        case TYPE::CONVEYOR:
            // The cells a fast pointer skipped along the row or column are painted and joined too.
            for (LECell* cell : LEHelper::Append(LEHelper::conveyorList, this)) cell->UpdateCell();
            break;
        case TYPE::TRAILER:
            // A cell that is already on the path is not appended again when the pointer comes back
            // over it.
            if (std::find(LEHelper::trailerList.begin(), LEHelper::trailerList.end(), this) !=
                LEHelper::trailerList.end())
                break;
            for (LECell* cell : LEHelper::Append(LEHelper::trailerList, this)) DrawTrailerMark(cell, false);
            break;
        case TYPE::PANEL:
            if (tool->index == kMagicScroll) {
                for (LECell* cell : LEHelper::Append(LEHelper::magicScrollList, this)) cell->UpdateCell();
                break;
            }
            UpdateCell();
            break;
        default:
            UpdateCell();
    }
}

void LECell::OnPointerExit() {
    isMouseOver = false;
}

void LECell::OnPointerUp() {
    LEItem* tool = LEHelper::CurrentItem;
    if (!tool) return;
    // MakeTrailer empties the shared path, so LateUpdate finds nothing left to do for the same
    // release.
    if (tool->type == TYPE::TRAILER) MakeTrailer(tool);
    if (tool->type == TYPE::PANEL && tool->index == kMagicScroll && engine::Input::GetMouseButtonUp(0))
        LEHelper::EndMagicScrollDrawing();
}

void LECell::Update() {
    LECell* hovered = HoveredCell();
    const bool over = hovered == this;
    // Hovering is tracked by comparing this frame's cell with the flag from the last one. The
    // enter case stands first, and the else keeps a cell that is entered and pressed in the same
    // frame from being painted twice.
    if (over && !isMouseOver) {
        OnPointerEnter();
    } else if (over && engine::Input::GetMouseButtonDown(0) && LEHelper::CurrentItem) {
        // A press on the cell the pointer already rests on enters it: a drag's first cell is painted.
        Paint();
    } else if (!over && isMouseOver) {
        OnPointerExit();
    }
    if (over && engine::Input::GetMouseButtonUp(0)) OnPointerUp();

    const float wheel = engine::Input::mouseScrollDelta();
    WheelEdits(wheel);
    ConveyorChecks(wheel);
    // The second mouse button erases while it is held, so sweeping over the board clears each cell
    // the pointer is found on.
    if (isMouseOver && engine::Input::GetMouseButton(1) && LEHelper::CurrentItem) {
        Remove();
        Touched();
    }

}

void LECell::OnDestroy() {
    // LEHelper holds plain pointers, so they have to be dropped here or later strokes and lookups
    // would reach a destroyed cell. In Cells the slot is set to null and kept, because a cell's
    // position there is its index; the stroke lists have no such meaning and simply lose the
    // entry.
    for (LECell*& cell : LEHelper::Cells)
        if (cell == this) cell = nullptr;
    for (auto* list : {&LEHelper::conveyorList, &LEHelper::trailerList, &LEHelper::magicScrollList})
        std::erase(*list, this);
    if (LEHelper::SelectedCell == this) LEHelper::SelectedCell = nullptr;
}

void LECell::LateUpdate() {
    // A release anywhere ends the drag, once every cell has had the frame's input: a release away
    // from the path's cells (or off the board) must not leave its cells for the next drag to join.
    if (Index != 0 || !engine::Input::GetMouseButtonUp(0)) return;
    // Just cell 0 gets this far, so a stroke is closed once per release and not once for each
    // cell. An empty list means that no stroke of that kind is open.
    if (!LEHelper::conveyorList.empty()) LEHelper::EndConveyorDrawing();
    if (LEItem* tool = LEHelper::CurrentItem; tool && tool->type == TYPE::TRAILER && !LEHelper::trailerList.empty())
        LEHelper::trailerList.front()->MakeTrailer(tool);
    if (!LEHelper::magicScrollList.empty()) LEHelper::EndMagicScrollDrawing();
}

void LECell::WheelEdits(float wheel) {
    if (!isMouseOver || wheel == 0) return;
    // A positive wheel value lowers the number and stops at 0, a negative one raises it without an
    // upper limit: from 3 the results are 2 and 4. The change also marks the level as modified.
    auto step = [&](int value) {
        Touched();
        return wheel > 0 ? std::max(0, value - 1) : value + 1;
    };
    // The order decides when several things share a cell: a time bomb comes before a switch, and
    // both need Alt. A portal takes the wheel with or without Alt, provided neither of the first
    // two cases applied.
    if (LeftAltHeld() && IsTimeBomb()) {
        FallbackTime(step(fallbackTime));
    } else if (IsSwitchPanel() && LeftAltHeld()) {
        SwitchPanelIndex(step(switchPanelIndex));
        // The number is also part of the panel's text record, which has to be rebuilt to match.
        TrackingSwitchPanel();
    } else if (IsPortal()) {
        PortalIndex(step(portalIndex));
    }
}

void LECell::ConveyorChecks(float wheel) {
    // With Alt held the wheel belongs to WheelEdits, so one turn does not change a time bomb or
    // switch and a belt together.
    if (!IsConveyor() || !isMouseOver || LeftAltHeld()) return;
    if (engine::Input::GetMouseButtonUp(0)) LEHelper::EndConveyorDrawing();
    if (conveyorInfo.empty() || wheel == 0) return;
    ConveyorControl::Info info = BeltInfo(conveyorInfo);
    // From here on the wheel has moved over a cell with a belt record, so the level counts as
    // modified.
    Touched();
    // A plate cell edited this way becomes a belt cell.
    info.imagetype = 0;
    if (LeftCtrlHeld()) {
        if (info.type == kMiddle)
            ConveyorPortalIndex(0);
        else
            ConveyorPortalIndex(wheel < 0 ? conveyorPortalIndex + 1 : std::max(0, conveyorPortalIndex - 1));
        info.portalIndex = conveyorPortalIndex;
    } else if (info.type == kBegin) {
        // Without Ctrl a turn of the wheel, in either direction, moves the open side on by one:
        // left, down, right, up, and from 3 back to 0. An end does the same with dirOut.
        info.dirIn = (info.dirIn + 1) % 4;
    } else if (info.type == kEnd) {
        info.dirOut = (info.dirOut + 1) % 4;
    }
    // A middle cell has no open side, so there is nothing to redraw or to join.
    if (info.type == kMiddle) return;
    DrawConveyor(info.ToText());
    // The side may now face the open side of a neighbouring belt. The check follows the drawing
    // because, on a match, it draws this cell again as a middle and that version must be the one
    // that stays.
    CheckConnectedConveyor(info.ToText(), info.type == kBegin);
}

// ---- painting ----

void LECell::UpdateCell() {
    LEItem* tool = LEHelper::CurrentItem;
    if (!tool) return;
    switch (tool->type) {
        case TYPE::PIECE:
            UpdatePiece(tool);
            break;
        case TYPE::PANEL:
            UpdatePanel(tool);
            break;
        case TYPE::SHADE:
            UpdateShade(tool);
            break;
        case TYPE::ETC:
            UpdateETC(tool);
            break;
        case TYPE::PORTAL:
            UpdatePortal(tool);
            break;
        case TYPE::CONVEYOR:
            UpdateConveyor(tool);
            break;
        case TYPE::CAGE:
            UpdateCage(tool);
            break;
        // Nothing to do for a single cell: Paint puts cells on the shared path, and MakeTrailer
        // turns the path into pieces on release.
        case TYPE::TRAILER:
            break;
    }
}

void LECell::UpdatePiece(LEItem* tool) {
    // A cell whose panel does not allow a piece is left exactly as it was.
    if (!CanPlacePiece()) return;
    startPiece = true;
    // The panel shares the piece's strength and colour (a coloured piece recolours an icing).
    pStrength = pieceStrength = ToolStrength(tool);
    pieceIndex = tool->index;
    colorIndex = pieceColor = ToolColor(tool);
    Draw(pieceImg.get_if(), tool->Icon(), true);
    if (!tool->subImage.empty()) Draw(pieceSubImg.get_if(), tool->subImage, true);
    UpdateImageActive();
}

void LECell::UpdateShade(LEItem* tool) {
    backlayers = static_cast<int>(tool->backlayers);
    Draw(shadeImg.get_if(), tool->Icon());
    UpdateImageActive();
}

void LECell::UpdateETC(LEItem* tool) {
    // Two markers share this tool type and are told apart by number. They are separate flags, so
    // one cell can carry both; other numbers do nothing.
    if (tool->index == 1) {
        hasPenguinSpawn = true;
        Show(climberSpawnImg.get_if(), true);
    } else if (tool->index == 0) {
        hasTreaserGoal = true;
        Show(sinkerGoalImg.get_if(), true);
    }
}

void LECell::UpdatePortal(LEItem* tool) {
    portalType = static_cast<int>(tool->portal);
    Image* image = portalImg.get_if();
    Draw(image, tool->Icon());
    if (image) {
        // Type 1 is drawn unturned and moved 20 down; the other type is turned by 180 degrees and
        // moved 20 up. UpdateForLoadedLevelData applies the same rule, so the two places must
        // change together.
        const bool in = portalType == 1;
        SetRotation(image, in ? 0 : 180);
        image->rectTransform().anchoredPosition = {0, in ? -kPortalOffset : kPortalOffset};
    }
    UpdateImageActive();
}

void LECell::UpdateCage(LEItem* tool) {
    cageIndex = tool->index;
    cageStrength = ToolStrength(tool);
    // A cage tool numbered 0 or below takes the cage off the view.
    if (cageIndex <= 0) {
        Show(cageImg.get_if(), false);
        return;
    }
    LevelEditorSceneHandler* page = Scene();
    // Cage numbers and strengths start at 1 while the lists start at 0: cage 2 with strength 3
    // uses CageTool(1) and its variant 2.
    Draw(cageImg.get_if(), Variant(page ? page->CageTool(cageIndex - 1) : nullptr, cageStrength - 1, "UpdateCage"));
    SetNativeSize(cageImg.get_if());
    Show(cageImg.get_if(), true);
}

void LECell::UpdateConveyor(LEItem* tool) {
    if (Image* image = conveyorImg.get_if()) {
        // DrawConveyor turns and mirrors this image, so both are undone before a new picture goes
        // in.
        SetRotation(image, 0);
        image->transform().SetLocalScale(1);
    }
    RemoveConveyor();
    // A plate reaches one cell to the left and one down from here, so column 0 and row 0 have no
    // room for it and get the plain icon instead.
    if (X() > 0 && Y() > 0 && tool->imageType != LEItem::IMAGE_TYPE::DEFAULT) {
        MakeWholePlate(tool);
    } else {
        // Sets the picture alone; conveyorInfo stays empty until a belt record is given to the
        // cell.
        DrawBelt(conveyorImg.get_if(), tool->Icon());
    }
    UpdateImageActive();
}

void LECell::UpdatePanel(LEItem* tool) {
    if (Image* back = backPanelImg.get_if()) {
        SetRotation(back, 0);
        back->transform().SetLocalScale(1);
    }
    colorIndex = 0;
    panelInfo.clear();
    Image* target = tool->location == LEItem::LOCATION::FRONT ? frontPanelImg.get_if() : backPanelImg.get_if();
    LevelEditorSceneHandler* page = Scene();
    // The common course for a panel of one cell. RemovePanel has to run first: it resets the
    // number, strength and colour that the following lines take from the tool.
    auto standard = [&](bool withColor) {
        RemovePanel();
        Show(defaultImg.get_if(), true);
        panelIndex = tool->index;
        pStrength = ToolStrength(tool);
        Draw(target, tool->Icon());
        if (withColor) colorIndex = ToolColor(tool);
    };
    switch (tool->index) {
        case kBasic: {
            startPiece = true;
            panelIndex = kBasic;
            pStrength = ToolStrength(tool);
            Show(defaultImg.get_if(), true);
            LEItem* pieceTool = page ? page->PieceTool(pieceIndex) : nullptr;
            // A piece number that the palette does not know is drawn with the pictures of tool 0;
            // pieceIndex itself keeps its value.
            if (!pieceTool && page) pieceTool = page->PieceTool(0);
            if (pieceTool) Draw(pieceImg.get_if(), Variant(pieceTool, 0, "UpdatePanel"));
            break;
        }
        case kEmpty:
            RemoveShade();
            ResetPanel(kEmpty);
            break;
        case kInvisible:
            RemoveShade();
            ResetPanel(kInvisible);
            // Drawn after ResetPanel, which clears the back image and hides the floor.
            Draw(backPanelImg.get_if(), tool->Icon());
            break;
        case kSpecialCreator:
            standard(true);
            break;
        case kBurstCake:
            RemovePanel();
            // The cake reaches one cell to the right and one up, so it needs a column and row of
            // at most 7. In the last column or row the old panel is still removed, and no cake is
            // made.
            if (X() <= 7 && Y() <= 7) MakeWholeBurstCake(tool);
            break;
        case kColorIcing:
        case kJamJar:
        case kCookieCutter:
            standard(true);
            break;
        case kLavaCake:
            RemovePanel();
            MakeWholeLavaCake(tool);
            break;
        case kFountain:
            RemovePanel();
            if (X() <= 7 && Y() <= 7) MakeWholePancakeFountain(tool);
            break;
        case kLamp:
            standard(false);
            // Strength 2 adds a second picture on top; at other strengths a picture left from
            // before is taken away.
            if (pStrength == 2)
                Draw(panelSubImg.get_if(), tool->subImage);
            else
                Clear(panelSubImg.get_if());
            break;
        default:
            standard(false);
    }
    // Asked after the switch statement, because the answer depends on the panel the cell has now.
    // A piece that the new panel does not allow is taken off.
    if (!CanPlacePiece()) ResetPiece();
    // RemovePanel has just set the group to 0, so the tool's group is put in afterwards.
    if (panelIndex == kSwitch) switchPanelGroupIndex = tool->switchPanelGroupIndex;
    UpdateImageActive();
}

// ---- erasing ----

void LECell::Remove() {
    LEItem* tool = LEHelper::CurrentItem;
    if (!tool) return;
    switch (tool->type) {
        case TYPE::PIECE:
            RemovePiece();
            break;
        case TYPE::PANEL:
            // Plain floor and empty squares have no panel to erase. Panel 17 is an exception:
            // erasing it leaves an empty square instead of plain floor.
            if (panelIndex == kBasic || panelIndex == kEmpty) break;
            if (panelIndex == 17) {
                ResetPanel(kEmpty);
                break;
            }
            // Any quarter of a cake or fountain takes the whole group with it.
            if (IsBurstCakePanel() || panelIndex == kFountain) {
                // The group is worked out from this cell's panelInfo, so it has to be found before
                // the RemovePanel call below clears that text.
                for (LECell* cell : GroupCells())
                    if (cell != this) {
                        cell->RemovePanel();
                        cell->UpdateImageActive();
                    }
            }
            RemovePanel();
            break;
        case TYPE::SHADE:
            if (backlayers >= 0) RemoveShade();
            break;
        case TYPE::ETC:
            RemoveETC();
            break;
        case TYPE::PORTAL:
            RemovePortal();
            break;
        case TYPE::CONVEYOR:
            // For a plain belt the group is empty and just this cell is erased; a plate quarter
            // takes the rest of its plate along. As with panels, the record is read before it is
            // cleared.
            for (LECell* cell : GroupCells())
                if (cell != this) {
                    cell->RemoveConveyor();
                    cell->UpdateImageActive();
                }
            RemoveConveyor();
            break;
        case TYPE::TRAILER:
            RemoveTrailer();
            break;
        case TYPE::CAGE:
            RemoveCage();
            break;
    }
    UpdateImageActive();
}

std::vector<LECell*> LECell::GroupCells() const {
    // Finds the lower-left cell of the 2 x 2 square this cell belongs to and then collects the
    // square's cells that still pass `same`, this one included. The root stays -1, and the result
    // empty, when the record does not describe such a square.
    int root = -1;
    auto same = std::function<bool(const LECell*)>();
    if (IsBurstCakePanel() && !panelInfo.empty()) {
        const auto info = BurstCakePanel::ParseInfo(panelInfo);
        // The record lists all four cells with the lower-left one first, in the order
        // MakeWholeBurstCake writes them.
        if (info.groupIndexs.size() == 4) root = info.groupIndexs[0];
        same = [](const LECell* c) { return c->IsBurstCakePanel(); };
    } else if (panelIndex == kFountain && !panelInfo.empty()) {
        static const int kOffsets[] = {0, 1, 9, 10};
        const int q = PancakeFountainPlatePanel::Info::Parse(panelInfo).Index;
        // The record's number tells which quarter this is, and the offset leads back to the root:
        // quarter 3 in cell 40 gives 40 - 10 = 30.
        if (q >= 0 && q <= 3) root = Index - kOffsets[q];
        same = [](const LECell* c) { return c->panelIndex == kFountain; };
    } else if (!conveyorInfo.empty()) {
        const auto info = BeltInfo(conveyorInfo);
        // A plate quarter turns a corner, so one side is horizontal (0 or 2) and the other
        // vertical (1 or 3). Two sides of equal parity, an image type of 0 or a direction outside
        // 0 to 3 mean a cell that belongs to no plate.
        if (info.imagetype == 0 || info.dirIn < 0 || info.dirIn > 3 || info.dirOut < 0 || info.dirOut > 3 ||
            info.dirIn % 2 == info.dirOut % 2)
            return {};
        // A plate quarter's two sides point into its square.
        const int x = X() - ((info.dirIn == 0 || info.dirOut == 0) ? 1 : 0);
        // A side pointing left or down means that the square reaches one cell further that way. At
        // (4, 4) with the sides 0 and 1 this cell is the upper right quarter, and the root is (3,
        // 3), index 30.
        const int y = Y() - ((info.dirIn == 1 || info.dirOut == 1) ? 1 : 0);
        if (x >= 0 && y >= 0) root = x + 9 * y;
        same = [](const LECell* c) { return !c->conveyorInfo.empty() && BeltInfo(c->conveyorInfo).imagetype != 0; };
    }
    // The root needs a neighbour to the right and one above, so its column and row may be 7 at
    // most. Without this test root + 1 could land in the next row.
    if (root < 0 || root % 9 > 7 || root / 9 > 7) return {};
    std::vector<LECell*> cells;
    // Cells that have been painted over with something else fail `same` and are left out, so
    // erasing the group does not touch them.
    for (int k : {root, root + 1, root + 9, root + 10})
        if (LECell* cell = LEHelper::CellAt(k); cell && same(cell)) cells.push_back(cell);
    return cells;
}

void LECell::RemovePiece() {
    // Erasing normally leaves a plain start piece; with Shift held the cell starts with none. The
    // key is read at the moment of the call, so it also counts when RemoveTrailer or RemoveAll is
    // the caller.
    startPiece = !ShiftHeld();
    pieceInfo.reset();
    pieceIndex = 0;
    colorIndex = pieceColor = 0;
    LevelEditorSceneHandler* page = Scene();
    if (LEItem* normal = page ? page->PieceTool(0) : nullptr) Draw(pieceImg.get_if(), Variant(normal, 0, "RemovePiece"));
    SetRotation(pieceImg.get_if(), 0);
    Clear(pieceSubImg.get_if());
    SetRotation(pieceSubImg.get_if(), 0);
    // Goes through the setter so that the label disappears too.
    FallbackTime(0);
}

void LECell::RemovePanel() {
    // Goes back to plain floor and leaves the piece's own number in place, in contrast to
    // ResetPanel. A caller that is about to set a new panel must do so after this call.
    panelIndex = kBasic;
    pStrength = -1;
    colorIndex = 0;
    panelInfo.clear();
    magicScrollInfo.clear();
    Clear(frontPanelImg.get_if());
    SetRotation(frontPanelImg.get_if(), 0);
    Clear(backPanelImg.get_if());
    SetRotation(backPanelImg.get_if(), 0);
    Clear(panelSubImg.get_if());
    ActiveConveyorPortal(-1);
    // The time belongs to a time bomb and the portal number to a belt, not to the panel. Each is
    // cleared just when its owner is not on the cell, so that removing a panel does not spoil
    // them.
    if (!IsTimeBomb()) FallbackTime(0);
    if (!IsConveyor()) ConveyorPortalIndex(0);
    SwitchPanelIndex(0);
    switchPanelGroupIndex = 0;
    // The piece stays on the cell, so its picture is drawn again from the tool of its number.
    if (startPiece) {
        LevelEditorSceneHandler* page = Scene();
        LEItem* tool = page ? page->PieceTool(pieceIndex) : nullptr;
        if (tool && !tool->variantImages.empty())
            Draw(pieceImg.get_if(), Variant(tool, colorIndex, "RemovePanel"));
        else if (tool)
            Draw(pieceImg.get_if(), tool->Icon());
    }
}

void LECell::ResetPanel(int resetIndex) {
    // Clears the panel down to a bare number, without the floor: used for empty and invisible
    // squares. Besides the sprites, the colour, rotation and scale of both panel images return to
    // their defaults for the next picture.
    panelIndex = resetIndex;
    colorIndex = 0;
    pStrength = -1;
    panelInfo.clear();
    for (Image* image : {frontPanelImg.get_if(), backPanelImg.get_if()}) {
        Clear(image);
        if (!image) continue;
        image->SetColor(engine::Color::white);
        SetRotation(image, 0);
        image->transform().SetLocalScale(1);
    }
    Show(defaultImg.get_if(), false);
    ActiveConveyorPortal(-1);
    if (!IsTimeBomb()) FallbackTime(0);
    if (!IsConveyor()) ConveyorPortalIndex(0);
    if (resetIndex != kSwitch) {
        SwitchPanelIndex(0);
        switchPanelGroupIndex = 0;
    }
}

void LECell::ResetPiece() {
    // Takes the piece off a cell whose new panel does not allow one; no normal piece is drawn in
    // its place, as RemovePiece would do. colorIndex is left alone, because by now it holds the
    // colour of the panel just painted.
    pieceInfo.reset();
    pieceIndex = 0;
    if (Image* image = pieceImg.get_if()) {
        Clear(image);
        image->SetColor(engine::Color::white);
        SetRotation(image, 0);
    }
    SetRotation(pieceSubImg.get_if(), 0);
    FallbackTime(0);
    if (!IsConveyor()) ConveyorPortalIndex(0);
}

void LECell::RemoveShade() {
    // No shade is -1 and not 0, since 0 is already the first variant of the shade tool.
    backlayers = -1;
    Clear(shadeImg.get_if());
}

void LECell::RemoveETC() {
    hasTreaserGoal = hasPenguinSpawn = false;
    Show(sinkerGoalImg.get_if(), false);
    Show(climberSpawnImg.get_if(), false);
}

void LECell::RemovePortal() {
    portalType = 0;
    PortalIndex(0);
    ConveyorPortalIndex(0);
    Clear(portalImg.get_if());
    FallbackTime(0);
}

void LECell::RemoveConveyor() {
    ConveyorPortalIndex(0);
    ActiveConveyorPortal(-1);
    // Clears the record that GroupCells depends on, so a plate's other cells have to be found
    // before this runs.
    conveyorInfo.clear();
    Clear(conveyorImg.get_if());
    SetRotation(conveyorImg.get_if(), 0);
}

void LECell::RemoveTrailer() {
    // The road is stored in the start cell alone, so erasing on the way or at the goal does
    // nothing.
    if (pieceIndex != kTrailer) return;
    Show(trailerImg.get_if(), false);
    std::vector<int> road;
    // Read before RemovePiece, which drops pieceInfo.
    if (pieceInfo && !pieceInfo->empty()) road = TrailerPiece::Info::Parse(*pieceInfo).roadIndexs;
    LECell* last = nullptr;
    for (int r : road) {
        LECell* cell = LEHelper::CellAt(r);
        if (!cell) {
            engine::Log::Warning("LECell.RemoveTrailer : road cell " + std::to_string(r) + " is off the board");
            continue;
        }
        Show(cell->trailerImg.get_if(), false);
        last = cell;
    }
    // The last road cell found on the board is the goal and gets a normal piece again. It stays
    // null when the road is empty or lies wholly off the board, and then just the start is
    // cleared.
    if (last) last->RemovePiece();
    RemovePiece();
}

void LECell::RemoveCage() {
    cageIndex = 0;
    cageStrength = 0;
    Show(cageImg.get_if(), false);
}

void LECell::RemoveAll() {
    RemovePiece();
    // ResetPanel keeps the belt's portal number while a belt is drawn; RemoveConveyor, coming
    // next, clears that as well.
    ResetPanel(kEmpty);
    RemoveConveyor();
    RemoveShade();
    RemoveETC();
    RemoveCage();
    UpdateImageActive();
}

void LECell::ResetAllData() {
    const bool start = startPiece;
    // Replaces the whole state part in one assignment, so a field added to LECellState is reset
    // without a change here. startPiece alone is carried over.
    static_cast<LECellState&>(*this) = LECellState();
    startPiece = start;
    // The assignment went past the setters, so the four labels are emptied by hand.
    SetLabel(portalIndexLabel.get_if(), 0);
    SetLabel(conveyorPortalIndexLabel.get_if(), 0);
    SetLabel(fallbackTimeLabel.get_if(), 0);
    SetLabel(switchPanelIndexLabel.get_if(), 0);
}

void LECell::ResetAllImages() {
    if (Image* floor = defaultImg.get_if()) {
        floor->SetSprite(nullptr);
        // With rows of nine, the index is even exactly when x + y is even, so the two colours form
        // a checkerboard: cell 0 is the lighter one, while 1 and 9 are the darker. With no sprite
        // the image is a plain rectangle in its colour.
        floor->SetColor(Index % 2 == 0 ? engine::Color{0, 55 / 255.0f, 138 / 255.0f, 1}
                                       : engine::Color{0, 47 / 255.0f, 107 / 255.0f, 1});
    }
    Clear(shadeImg.get_if());
    Clear(backPanelImg.get_if());
    SetRotation(backPanelImg.get_if(), 0);
    if (Image* back = backPanelImg.get_if()) back->transform().SetLocalScale(1);
    SetRotation(conveyorImg.get_if(), 0);
    Clear(frontPanelImg.get_if());
    SetRotation(frontPanelImg.get_if(), 0);
    LevelEditorSceneHandler* page = Scene();
    if (LEItem* normal = page ? page->PieceTool(0) : nullptr)
        Draw(pieceImg.get_if(), Variant(normal, 0, "ResetAllImages"));
    SetRotation(pieceImg.get_if(), 0);
    Clear(pieceSubImg.get_if());
    Show(defaultImg.get_if(), true);
    Show(pieceImg.get_if(), true);
    for (Image* hidden : {shadeImg.get_if(), portalImg.get_if(), backPanelImg.get_if(), frontPanelImg.get_if(),
                          sinkerGoalImg.get_if(), climberSpawnImg.get_if(), trailerImg.get_if(), cageImg.get_if(),
                          selectionImg.get_if()})
        Show(hidden, false);
    // No direction matches -1, so all four edge bars go off.
    ActiveConveyorPortal(-1);
}

void LECell::ResetAll() {
    ResetAllData();
    ResetAllImages();
}

void LECell::UpdateImageActive() {
    // These layers show exactly when they have a sprite, so setting or clearing a sprite and then
    // calling this is enough. The cage, the markers, the trailer mark and the selection are not
    // listed, because they are switched directly with Show.
    for (Image* image : {shadeImg.get_if(), portalImg.get_if(), backPanelImg.get_if(), frontPanelImg.get_if(),
                         conveyorImg.get_if(), panelSubImg.get_if(), pieceSubImg.get_if()})
        Show(image, HasSprite(image));
    // The piece needs more than a picture: the panel must allow one, and the cell must start with
    // one.
    Show(pieceImg.get_if(), CanPlacePiece() && startPiece && HasSprite(pieceImg.get_if()));
}

// ---- drawings over several cells ----

void LECell::MakeTrailer(LEItem* tool) {
    // Called on a release; with an empty path there is nothing to make.
    if (!engine::Input::GetMouseButtonUp(0) || LEHelper::trailerList.empty()) return;
    std::vector<LECell*> road;
    // The swap takes the path and empties the shared list in one step, so another call for the
    // same release returns at the test above.
    road.swap(LEHelper::trailerList);
    LECell* start = road.front();
    start->startPiece = true;
    start->pStrength = start->pieceStrength = ToolStrength(tool);
    start->pieceIndex = tool->index;
    start->colorIndex = start->pieceColor = ToolColor(tool);
    Draw(start->pieceImg.get_if(), tool->Icon(), true);
    TrailerPiece::Info info;
    // The start is left out of its own road: a path over the cells 10, 11 and 12 stores 11 and 12
    // in cell 10, and the last of them is the goal.
    for (size_t i = 1; i < road.size(); ++i) info.roadIndexs.push_back(road[i]->Index);
    start->pieceInfo = info.ToText();
    LECell* goal = road.back();
    goal->startPiece = true;
    goal->pieceIndex = kTrailerGoal;
    goal->pStrength = goal->pieceStrength = ToolStrength(tool);
    goal->colorIndex = goal->pieceColor = ToolColor(tool);
    // Replaces the star that Paint put on the last cell with the goal's mark.
    DrawTrailerMark(goal, true);
    LevelEditorSceneHandler* page = Scene();
    if (LEItem* flag = page ? page->PieceTool(kTrailerGoal) : nullptr) Draw(goal->pieceImg.get_if(), flag->Icon(), true);
    start->UpdateImageActive();
    goal->UpdateImageActive();
}

void LECell::MakeWholeBurstCake(LEItem* tool) {
    Draw(backPanelImg.get_if(), GroupImage(tool, 2, "MakeWholeBurstCake"));
    panelIndex = tool->index;
    pStrength = ToolStrength(tool);
    colorIndex = ToolColor(tool);
    engine::Log::Info("item strength : " + std::to_string(ToolStrength(tool)));
    BurstCakePanel::Info info;
    // All four cells store the same list, lower left first, so that any of them can lead
    // GroupCells to the rest. For cell 30 it is 30, 31, 39 and 40; the Type alone differs from
    // cell to cell.
    info.groupIndexs = {Index, Index + 1, Index + 9, Index + 10};
    info.Type = "LB";
    panelInfo = info.ToText();
    const struct {
        int offset;
        const char* type;
        int image;
    } quarters[] = {{1, "RB", 3}, {9, "LU", 1}, {10, "RU", 0}};
    // The tool's pictures are in another order than the cells: this cell takes picture 2, the one
    // to the right 3, the one above 1 and the one diagonally above 0. Type is set before each
    // ToText call, so every quarter gets a text of its own.
    for (const auto& q : quarters) {
        info.Type = q.type;
        if (LECell* cell = LEHelper::CellAt(Index + q.offset))
            cell->Set2X2PanelData(GroupImage(tool, q.image, "MakeWholeBurstCake"), tool->index, ToolStrength(tool),
                                  ToolColor(tool), info.ToText());
    }
}

void LECell::MakeWholePancakeFountain(LEItem* tool) {
    Draw(backPanelImg.get_if(), GroupImage(tool, 0, "MakeWholePancakeFountain"));
    panelIndex = tool->index;
    pStrength = ToolStrength(tool);
    PancakeFountainPlatePanel::Info info;
    // This cell keeps the record's default index. The cells to the right, above and diagonally
    // above get 1, 2 and 3, and GroupCells turns these numbers back into the offsets 1, 9 and 10.
    panelInfo = info.ToText();
    const int offsets[] = {1, 9, 10};
    for (int i = 0; i < 3; ++i) {
        info.Index = i + 1;
        if (LECell* cell = LEHelper::CellAt(Index + offsets[i]))
            cell->Set2X2PanelData(GroupImage(tool, i + 1, "MakeWholePancakeFountain"), tool->index, ToolStrength(tool),
                                  ToolColor(tool), info.ToText());
    }
}

void LECell::MakeWholeLavaCake(LEItem* tool) {
    engine::Log::Info("<color=yellow>MakeWholeLavaCake: " + tool->ToolName() + "</color>");
    // Sets this one cell and, in contrast to the burst cake and the fountain, writes to no
    // neighbours.
    Draw(backPanelImg.get_if(), GroupImage(tool, 0, "MakeWholeLavaCake"));
    panelIndex = tool->index;
    pStrength = ToolStrength(tool);
}

void LECell::MakeWholePlate(LEItem* tool) {
    const bool clockwise = tool->imageType == LEItem::IMAGE_TYPE::PLATE_CLOCKWISE;
    DrawBelt(conveyorImg.get_if(), GroupImage(tool, 0, "MakeWholePlate"));
    // The level tools' plate: this cell is the upper-right quarter of the square.
    const auto drawn = Data::MechanismDrawing::DrawPlate(Point(X() - 1, Y() - 1), clockwise);
    // The order of the tool's pictures: upper right, upper left, lower left, lower right. From (4,
    // 4) that is (4, 4), (3, 4), (3, 3) and (4, 3).
    const Point order[4] = {{X(), Y()}, {X() - 1, Y()}, {X() - 1, Y() - 1}, {X(), Y() - 1}};
    // DrawPlate returns its cells in an order of its own, so each one is matched by position to
    // its picture. This cell is among them and gets its belt record here.
    for (int i = 0; i < 4; ++i)
        for (const auto& cell : drawn)
            if (cell.pt == order[i])
                if (LECell* target = LEHelper::CellAt(cell.pt))
                    target->Set2X2ConveyorData(GroupImage(tool, i, "MakeWholePlate"), cell.info);
}

void LECell::Set2X2PanelData(const LEImage& image, int index, int strength, int color, const std::string& infoString) {
    // Whatever panel the cell had is cleared first; the new values follow because RemovePanel
    // resets the same fields.
    RemovePanel();
    Draw(backPanelImg.get_if(), image);
    panelIndex = index;
    pStrength = strength;
    colorIndex = color;
    panelInfo = infoString;
    // Asked once panelIndex is set, since the answer depends on the new panel.
    if (!CanPlacePiece()) ResetPiece();
    UpdateImageActive();
}

void LECell::Set2X2ConveyorData(const LEImage& image, const std::string& infoString) {
    RemoveConveyor();
    DrawBelt(conveyorImg.get_if(), image);
    conveyorInfo = infoString;
    UpdateImageActive();
}

// ---- drawing from info records ----

void LECell::DrawConveyor(const std::string& text) {
    const ConveyorControl::Info info = BeltInfo(text);
    // The text is parsed and written out again, so the stored record has the form that
    // Info::ToText produces.
    conveyorInfo = info.ToText();
    ConveyorPortalIndex(info.portalIndex);
    LevelEditorSceneHandler* page = Scene();
    const int toolIndex = info.imagetype == 1 ? kClockwisePlate : info.imagetype == 2 ? kCounterPlate : kBeltTool;
    LEItem* tool = page ? page->PanelTool(toolIndex) : nullptr;
    Image* image = conveyorImg.get_if();
    if (info.imagetype == 1 || info.imagetype == 2) {
        // A plate has one variant for each direction, chosen by the incoming side for image type 1
        // and by the outgoing side for type 2. No turning, mirroring or edge bar is applied to it.
        DrawBelt(image, Variant(tool, info.imagetype == 1 ? info.dirIn : info.dirOut, "DrawConveyor"));
        return;
    }
    // Opposite sides are 2 apart, as 0 and 2 or 1 and 3, and give the straight picture, variant 0;
    // other pairs are corners and use variant 1.
    const bool straight = std::abs(info.dirOut - info.dirIn) == 2;
    DrawBelt(image, Variant(tool, straight ? 0 : 1, "DrawConveyor"));
    if (image && !straight) {
        // One corner picture serves both ways of turning, mirrored for one of them. It stays
        // upright when dirOut is the direction after dirIn, counting 3 to 0 as a step as well: in
        // 0 and out 1, or in 3 and out 0. In 0 and out 3, or in 1 and out 0, is mirrored.
        const bool upright =
            (info.dirOut == 0 && info.dirIn == 3) || (!(info.dirOut == 3 && info.dirIn == 0) && info.dirOut > info.dirIn);
        image->transform().SetLocalScale(upright ? engine::Vector3{1, 1, 1} : engine::Vector3{1, -1, 1});
    }
    SetRotation(image, static_cast<float>(info.dirIn * 90));
    // The bar marks the open side, which just a begin or an end has; a middle passes -1 and shows
    // none.
    ActiveConveyorPortal(info.type == kBegin ? info.dirIn : info.type == kEnd ? info.dirOut : -1);
    UpdateImageActive();
}

void LECell::ActiveConveyorPortal(int index) {
    engine::Transform* markers = transform().Find("ConveyorPortal");
    if (!markers) return;
    for (int i = 0; i < markers->childCount(); ++i)
        markers->GetChild(i)->gameObject().SetActive(index >= 0 && i == index);
}

void LECell::CheckConnectedConveyor(const std::string& text, bool isBegin) {
    ConveyorControl::Info info = BeltInfo(text);
    // The open side is where a begin takes in and where an end gives out, and a partner can be
    // found just there.
    const int side = isBegin ? info.dirIn : info.dirOut;
    if (side < 0 || side > 3) return;
    // Off the board CellAt gives no cell, and an edge without a neighbour stays open.
    LECell* next = LEHelper::CellAt(Point(X() + LEHelper::direction[side].x, Y() + LEHelper::direction[side].y));
    if (!next || next->conveyorInfo.empty()) return;
    ConveyorControl::Info other = BeltInfo(next->conveyorInfo);
    // The neighbour must be the opposite kind of end, with its open side facing back. The facing
    // side is the direction plus 2, modulo 4: a begin open to the left (0) needs an end on its
    // left that gives out to the right (2).
    const bool joins = isBegin ? other.type == kEnd && other.dirOut == (info.dirIn + 2) % 4
                               : other.type == kBegin && other.dirIn == (info.dirOut + 2) % 4;
    if (!joins) return;
    // Both cells become middles, and each is drawn again, which also stores its changed record and
    // removes its edge bar.
    info.type = kMiddle;
    info.portalIndex = 0;
    other.type = kMiddle;
    DrawConveyor(info.ToText());
    next->DrawConveyor(other.ToText());
}

void LECell::TrackingSwitchPanel() {
    // Builds panelInfo anew from the two numbers. It has to run after a change of the index, since
    // UpdateForLoadedLevelData takes both numbers back from this text.
    SwitchPanel::Info info;
    info.GroupIndex = switchPanelGroupIndex;
    info.Index = switchPanelIndex;
    panelInfo = info.ToText();
}

void LECell::DrawMagicScroll(const std::string& text) {
    const MagicScrollPanel::Info info = MagicScrollPanel::Info::Parse(text);
    magicScrollInfo = info.ToText();
    LevelEditorSceneHandler* page = Scene();
    LEItem* tool = page ? page->PanelTool(kMagicScroll) : nullptr;
    Image* front = frontPanelImg.get_if();
    // An END cell uses variant 0 of the tool and the others variant 1.
    Draw(front, Variant(tool, info.type == MagicScrollPanel::TYPE::END ? 0 : 1, "DrawMagicScroll"));
    static const float kAngles[] = {0, 90, 180, 270};
    // The mask keeps the index within the four angles whatever the value of Dir.
    SetRotation(front, kAngles[static_cast<int>(info.Dir) & 3]);
    UpdateImageActive();
}

void LECell::UpdateForLoadedLevelData() {
    // A trailer's goal is drawn like any cell (its flag from the palette); its start adds the mark.
    LevelEditorSceneHandler* page = Scene();
    // Numbers the palette has no tool for keep their value; the cell draws tool 0's pictures.
    auto pieceTool = [&](int n) {
        LEItem* tool = page ? page->PieceTool(n) : nullptr;
        if (!tool && page) {
            engine::Log::Warning("LECell.UpdateForLoadedLevelData : no piece tool " + std::to_string(n));
            tool = page->PieceTool(0);
        }
        return tool;
    };
    auto panelTool = [&](int n) {
        LEItem* tool = page ? page->PanelTool(n) : nullptr;
        if (!tool && page) {
            engine::Log::Warning("LECell.UpdateForLoadedLevelData : no panel tool " + std::to_string(n));
            tool = page->PanelTool(0);
        }
        return tool;
    };

    // 2. the piece
    Image* piece = pieceImg.get_if();
    if (CanPlacePiece() && startPiece) {
        // For some pieces the number and not the colour picks the variant: 8 to 12 give 0 to 4, so
        // piece 10 gives 2, while 26 and 27 give 0 and 1. With -1 the choice falls to pieceColor,
        // and a tool without variants, or a negative colour, shows the icon.
        int v = -1;
        if (pieceIndex == 8 || pieceIndex == 26) v = 0;
        if (pieceIndex >= 9 && pieceIndex <= 12) v = pieceIndex - 8;
        if (pieceIndex == 27) v = 1;
        if (LEItem* tool = pieceTool(pieceIndex)) {
            const bool variants = !tool->variantImages.empty();
            if (v >= 0 && variants) {
                Draw(piece, Variant(tool, v, "UpdateForLoadedLevelData"), true);
            } else if (v < 0 && variants && pieceColor >= 0) {
                Draw(piece, Variant(tool, pieceColor, "UpdateForLoadedLevelData"), true);
                if (IsIceBrick()) Draw(pieceSubImg.get_if(), tool->subImage, true);
            } else {
                Draw(piece, tool->Icon(), true);
            }
        }
        // The road is known to the start cell alone, so the start draws the marks on the other
        // cells too.
        if (pieceIndex == kTrailer) {
            DrawTrailerMark(this, false);
            const std::vector<int> road =
                pieceInfo && !pieceInfo->empty() ? TrailerPiece::Info::Parse(*pieceInfo).roadIndexs : std::vector<int>{};
            for (size_t i = 0; i < road.size(); ++i) {
                LECell* cell = LEHelper::CellAt(road[i]);
                if (!cell) {
                    engine::Log::Warning("LECell.UpdateForLoadedLevelData : road cell " + std::to_string(road[i]) +
                                         " is off the board");
                    continue;
                }
                const bool last = i + 1 == road.size();
                DrawTrailerMark(cell, last);
                if (last) {
                    // The last road cell is turned into the goal with the strength and colour of
                    // the start, whatever piece its own data named.
                    cell->startPiece = true;
                    cell->pieceIndex = kTrailerGoal;
                    cell->pieceStrength = pieceStrength;
                    cell->pieceColor = pieceColor;
                }
            }
        }
    } else {
        Clear(piece);
    }

    // 3. the floor
    Show(defaultImg.get_if(), panelIndex != kEmpty && panelIndex != kInvisible && panelIndex != kCreator);

    // 4. the panel
    LEItem* tool = panelTool(panelIndex);
    Image* target =
        tool && tool->location == LEItem::LOCATION::FRONT ? frontPanelImg.get_if() : backPanelImg.get_if();
    if (panelIndex > 2 && tool && !tool->variantImages.empty()) {
        // What picks the variant depends on the panel: its colour, its own number or its strength.
        int v;
        if (panelIndex == kSpecialCreator || panelIndex == kJamJar) {
            // For these two panels colours count from 1, so colour 1 is variant 0; the icing and
            // cookie cutter panels further down use the colour number as it is.
            v = colorIndex - 1;
            engine::Log::Info("<color=yellow>LECell::UpdateForLoadedLevelData: " + std::to_string(colorIndex) +
                              ", panel: " + std::to_string(panelIndex) + "</color>");
        } else if (panelIndex >= 11 && panelIndex <= 17) {
            v = panelIndex - 11;
        } else if (panelIndex == 32) {
            v = 7;
        } else if (IsBurstCakePanel()) {
            v = GetBurstCakeImageIdx(panelIndex);
        } else if (panelIndex == kColorIcing || panelIndex == kCookieCutter) {
            v = colorIndex;
        } else {
            // Strength 1 is variant 0 and strength 3 is variant 2. The lower bound also gives
            // variant 0 for a strength of 0 or for -1, the value of a cell without a panel
            // strength.
            v = std::max(0, pStrength - 1);
        }
        Draw(target, Variant(tool, v, "UpdateForLoadedLevelData"));
        if (panelIndex == kLamp) {
            if (pStrength == 2)
                Draw(panelSubImg.get_if(), tool->subImage);
            else
                Clear(panelSubImg.get_if());
        }
    } else if (panelIndex > 2 && tool) {
        Draw(target, tool->Icon());
    } else {
        Clear(frontPanelImg.get_if());
        LEItem* invisible = page ? page->PanelTool(kInvisible) : nullptr;
        if (panelIndex == kInvisible && invisible)
            Draw(backPanelImg.get_if(), Variant(invisible, 1, "UpdateForLoadedLevelData"));
        else
            Clear(backPanelImg.get_if());
    }

    // 5. the scroll
    if (!magicScrollInfo.empty()) DrawMagicScroll(magicScrollInfo);

    // 6. the panel's info
    if (!panelInfo.empty() && tool) {
        if (panelIndex == kBurstCake) {
            Draw(target, Variant(tool, colorIndex - 1, "UpdateForLoadedLevelData"));
        } else if (panelIndex == kLavaCake) {
            Draw(target, Variant(tool, LavaCakePlatePanel::Info::Parse(panelInfo).Index, "UpdateForLoadedLevelData"));
        } else if (panelIndex == kSwitch) {
            SwitchPanel::Info info;
            // Text that does not parse, or is not an object, leaves the record's default numbers;
            // a field that cannot be read is logged, and loading goes on.
            if (auto parsed = engine::json::Parse(panelInfo); parsed && parsed->is_object()) {
                try {
                    engine::json::Reader(*parsed).Field("gi", info.GroupIndex).Field("i", info.Index);
                } catch (const engine::json::Error&) {
                    engine::Log::Warning("LECell.UpdateForLoadedLevelData : switch info " + panelInfo);
                }
            }
            // Groups count from 1 and variants from 0. Just the sprite is exchanged, so the colour
            // set by the draw in step 4 stays.
            if (Image* image = target) image->SetSprite(SpriteOf(Variant(tool, info.GroupIndex - 1, "UpdateForLoadedLevelData").sprite));
            switchPanelGroupIndex = info.GroupIndex;
            SwitchPanelIndex(info.Index);
        } else if (panelIndex == kFountain) {
            Draw(target, Variant(tool, PancakeFountainPlatePanel::Info::Parse(panelInfo).Index, "UpdateForLoadedLevelData"));
        }
    }

    // 7. the conveyor
    if (conveyorInfo.empty())
        Clear(conveyorImg.get_if());
    else
        DrawConveyor(conveyorInfo);

    // 8. the shade
    LEItem* shadeTool = page ? page->ShadeTool() : nullptr;
    // Without a shade tool the placeholder is drawn, so a shade in the data does not go unnoticed.
    if (backlayers != -1 && shadeTool)
        Draw(shadeImg.get_if(), Variant(shadeTool, backlayers, "UpdateForLoadedLevelData"));
    else if (backlayers != -1)
        Draw(shadeImg.get_if(), kMissing);
    else
        Clear(shadeImg.get_if());

    // 9. the portal
    Image* portal = portalImg.get_if();
    if (portalType >= 1) {
        // Portal types count from 1 and the palette's portal tools from 0.
        LEItem* end = page ? page->PortalTool(portalType - 1) : nullptr;
        if (!end) engine::Log::Warning("LECell.UpdateForLoadedLevelData : no portal tool for end " + std::to_string(portalType));
        Draw(portal, end ? end->Icon() : kMissing);
        if (portal) {
            SetRotation(portal, portalType == 1 ? 0 : 180);
            portal->rectTransform().anchoredPosition = {0, portalType == 1 ? -kPortalOffset : kPortalOffset};
        }
    } else {
        Clear(portal);
    }
    // The values are already in the fields; passing them through their own setters brings the
    // labels up to date.
    PortalIndex(portalIndex);
    FallbackTime(fallbackTime);

    // 10. the cage
    if (cageIndex < 1) {
        Show(cageImg.get_if(), false);
    } else {
        Draw(cageImg.get_if(),
             Variant(page ? page->CageTool(cageIndex - 1) : nullptr, cageStrength - 1, "UpdateForLoadedLevelData"));
        SetNativeSize(cageImg.get_if());
        Show(cageImg.get_if(), true);
    }

    // 11. the markers
    Show(sinkerGoalImg.get_if(), hasTreaserGoal);
    Show(climberSpawnImg.get_if(), hasPenguinSpawn);
    // Comes last, because visibility is decided by the sprites that the steps above have set or
    // cleared.
    UpdateImageActive();
}

// ---- queries ----

int LECell::GetTreasureIndex(int n) {
    // Pieces 8 to 12 give 0 to 4 and others -1; these are the variant numbers that
    // UpdateForLoadedLevelData uses for the same pieces.
    if (n == 8) return 0;
    return n >= 9 && n <= 12 ? n - 8 : -1;
}

int LECell::GetBlockerIndex(int n) {
    return n == 26 ? 0 : n == 27 ? 1 : -1;
}

int LECell::GetCreatorPanelIndex() const {
    // The run 11 to 17 gives 0 to 6, and 32 and 33 carry on with 7 and 8, so panel 13 gives 2. The
    // _LOL1 form ends at 7 and answers -1 for panel 33.
    if (panelIndex >= 11 && panelIndex <= 17) return panelIndex - 11;
    return panelIndex == 32 ? 7 : panelIndex == 33 ? 8 : -1;
}

int LECell::GetCreatorPanelIndex_LOL1() const {
    if (panelIndex >= 11 && panelIndex <= 17) return panelIndex - 11;
    return panelIndex == 32 ? 7 : -1;
}

int LECell::GetBurstCakeImageIdx(int n) {
    // Gives the same picture order that MakeWholeBurstCake uses: 2 for lower left, 3 for lower
    // right, 1 for upper left and 0 for upper right.
    switch (n) {
        case 22:
            return 2;
        case 23:
            return 3;
        case 24:
            return 1;
        case 25:
            return 0;
        default:
            return -1;
    }
}
