#pragma once
// One palette tool of the level editor: the kind of thing it places on a cell and the numbers it
// places (type, colour, strength, shade, portal end, cage kind), with the pictures the cells draw
// with it. A tool's fields and pictures are data (assets/ui/LevelEditorPalette.json), so a cell
// never asks a scene object's name what a tool is. A long press opens its variant chooser; the
// chooser's buttons call the OnSelected... operations, which make the tool current.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Toggle;
}  // namespace engine

// A picture as data: a sprite by name, its tint and its rotation about the view axis (degrees).
struct LEImage {
    std::string sprite;  // empty: no picture
    engine::Color color = engine::Color::white;
    float rotation = 0;

    bool empty() const { return sprite.empty(); }
    bool operator==(const LEImage&) const = default;
};

class LEItem : public engine::Component {
  public:
    enum class TYPE { PIECE = 0, PANEL = 1, SHADE = 2, ETC = 3, PORTAL = 4, CONVEYOR = 5, TRAILER = 6, CAGE = 7 };
    enum class COLOR { NONE = -1, RANDOM = 0, RED = 1, YELLOW = 2, GREEN = 3, BLUE = 4, PURPLE = 5, ORANGE = 6 };
    enum class STRENGTH {
        NONE = -1,
        s1 = 1, s2 = 2, s3 = 3, s4 = 4, s5 = 5, s6 = 6, s7 = 7, s8 = 8, s9 = 9, s10 = 10, s11 = 11, s12 = 12,
    };
    enum class SHADED { NONE = -1, ONE = 0, TWO = 1 };
    enum class PORTAL { NONE = 0, IN = 1, OUT = 2 };
    enum class LOCATION { NONE = -1, FRONT = 0, BACK = 1 };
    enum class BTN_TYPE {
        POINTER_ON_STRENGTH = 0, POINTER_ON_ETC = 1, POINTER_SWITCH_GROUP = 2, POINTER_ON_COLOR = 3,
        POINTER_ON_EMPTY = 4, POINTER_ON_CREATOR = 5, POINTER_ON_SHADE = 6, POINTER_ON_DROP_DIRECTION = 7,
        POINTER_ON_PUZZLE = 8, POINTER_ON_FAIRY = 9, POINTER_ON_NOT = 10, POINTER_ON_NOT_SCALE = 11,
    };
    // What a conveyor tool draws: a belt, or a 2x2 plate turning clockwise or counter-clockwise
    // (the numbers of the conveyor info's image type).
    enum class IMAGE_TYPE { DEFAULT = 0, PLATE_CLOCKWISE = 1, PLATE_COUNTERCLOCKWISE = 2 };

    // A press held longer than this opens the variant chooser.
    static constexpr float kLongPressSeconds = 0.5f;

    TYPE type = TYPE::PIECE;
    COLOR color = COLOR::NONE;
    STRENGTH strength = STRENGTH::NONE;
    SHADED backlayers = SHADED::NONE;
    PORTAL portal = PORTAL::NONE;
    engine::Ref<engine::GameObject> variants;  // the variant chooser; may be none
    int index = 0;                             // piece type, panel type, marker kind or cage kind
    int switchPanelGroupIndex = 0;
    LOCATION location = LOCATION::NONE;  // FRONT: the cell's front panel image, else the back one
    IMAGE_TYPE imageType = IMAGE_TYPE::DEFAULT;  // conveyor tools

    LEImage subImage;                   // overlay: ice-brick mark, second lamp strength, strength-2 mark
    std::vector<LEImage> variantImages;  // by colour, strength, kind or direction
    // The pictures of a tool that draws several cells at once (cake quarters, fountain plates, the
    // lava cake, conveyor plates), in the order the cells take them.
    std::vector<LEImage> groupImages;

    BTN_TYPE Event_btn_type = BTN_TYPE::POINTER_ON_STRENGTH;  // not read
    std::vector<int> Event_btn_index, Event_btn_Rot;          // not read

    bool isMouseOver = false;
    float pressedSec = 0;  // when the current long press began; 0: none

    // Views on the palette: the toggle's target graphic shows `Icon`; the overlay view shows
    // `subImage` while the strength-2 variant is chosen.
    engine::Ref<engine::Image> iconView;
    engine::Ref<engine::Image> subImageView;

    // Properties.
    TYPE Type() const { return type; }
    COLOR Color() const { return color; }
    STRENGTH Strength() const { return strength; }
    SHADED Shaded() const { return backlayers; }
    PORTAL Portal() const { return portal; }
    int Index() const { return index; }
    int SwitchPanelGroupIndex() const { return switchPanelGroupIndex; }
    LOCATION Location() const { return location; }
    engine::Toggle* Switch() const;  // the tool's own toggle
    const LEImage& Icon() const { return icon; }

    // The name script paths use: "Tool_<TYPE>_<n>" (n: a portal's end, a conveyor's image type,
    // else the index).
    static std::string ToolName(TYPE type, int n);
    static const char* TypeLabel(TYPE type);  // "PIECE", "PANEL", ...
    std::string ToolName() const;

    // Selection (the chooser's buttons): each hides the chooser and makes this tool current.
    void OnSelectedEmpty(int value);
    void OnSelectedCreator(int value);
    void OnSelectedColor(int value);
    void OnSelectedStrength(int value);
    void OnSelectedShade(int value);
    void OnSelectedETC(int value);
    void OnSelectedSwitchPanelGroupIndex(int value);
    void OnSelectedConveyor();  // only makes the tool current

    void SetVariantsActive(bool active);
    // The icon takes the picture's sprite and colour.
    void UpdateImage(const LEImage& image);
    void SetIcon(const LEImage& image);  // the whole picture, rotation too (building the palette)

    // Whether the chooser is shown.
    bool VariantsActive() const;

    // Clicking the tool makes it current.
    void MakeCurrent();

    void Update() override;  // the long press
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;
    void OnPointerClick(const engine::PointerEventData&) override;
    uint32_t pointerHooks() const override;

    std::string TypeName() const override { return "LEItem"; }

  private:
    void CommonSelected(bool hideChooser = true);
    LEImage icon;
};
