#pragma once
// One cell of the editor's 9 x 9 board: the views of every layer and the cell's record state,
// from which the level's board entries are written and into which they are read.
//
// The record state is a plain value (LECellState) so that a whole board can be read first and
// taken only when every cell read cleanly; a failed load leaves the cells as they were.
//
// The panel and the piece keep their own strength and colour. Painting, like the designer's
// tools, sets both (the panel and its piece share them), but a loaded level whose panel and piece
// differ keeps both through load and save.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "leveldata/ExtraData.h"
#include "leveldata/Level.h"
#include "modules/tools/Point.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class LEItem;
struct LEImage;
class LevelEditorSceneHandler;

struct LECellState {
    int panelIndex = 0;       // panel type number
    int pieceIndex = 0;       // piece type number
    int pStrength = -1;       // the panel's strength
    int colorIndex = 0;       // the panel's colour: 0 random, 1..6 the colours
    int pieceStrength = -1;   // the piece's strength
    int pieceColor = 0;       // the piece's colour
    bool startPiece = true;   // false: the cell starts empty and the drop fills it
    std::string panelInfo;    // panel info JSON (burst cake, fountain, switch, lava cake)
    std::optional<std::string> pieceInfo;  // piece info JSON (trailer road)
    std::string conveyorInfo;              // belt or plate info JSON
    std::string magicScrollInfo;           // scroll info JSON; saved as the scroll panel's info
    int backlayers = -1;                   // shade: -1 none, 0 one layer, 1 two layers
    int portalType = 0;                    // 0 none, 1 IN, 2 OUT
    int portalIndex = 0;
    int cageIndex = 0;  // cage kind, 0 none
    int cageStrength = 0;
    int fallbackTime = 0;  // time-bomb counter
    int conveyorPortalIndex = 0;
    int switchPanelGroupIndex = 0;
    int switchPanelIndex = 0;
    bool hasTreaserGoal = false;
    bool hasPenguinSpawn = false;

    bool operator==(const LECellState&) const = default;

    // Panel types that hold a piece.
    static bool PanelHoldsPiece(int panel);
    bool CanPlacePiece() const { return PanelHoldsPiece(panelIndex); }

    // ---- writing: one parameter record per layer ----
    ExtraData GetExtraPanelData(const Data::Level& level) const;
    ExtraData GetExtraConveyorData(const Data::Level& level) const;
    ExtraData GetExtraShadeData(const Data::Level& level) const;
    ExtraDataWithPortal GetExtraPortalData(const Data::Level& level) const;
    // A time bomb's record carries its counter (the level's default when the cell has none).
    ExtraDataWithFallbackTime GetExtraPieceData(const Data::Level& level) const;
    ExtraData GetExtraCageData(const Data::Level& level) const;
    // The cell's entries, panel first: CONVEYOR with a belt info, SHADE when shaded, PORTAL with
    // an end, PIECE when the panel holds one, CAGE with a kind.
    std::vector<Data::EntityData> ToEntries(const Data::Level& level) const;

    // ---- reading: each parses one entry's parameter text; false (and why) for a bad text ----
    bool SetPanelData(const std::string& json, std::string& error);
    bool SetConveyorData(const std::string& json, std::string& error);
    bool SetShadeData(const std::string& json, std::string& error);
    bool SetPortalData(const std::string& json, std::string& error);
    bool SetPieceData(const std::string& json, std::string& error);
    bool SetCageData(const std::string& json, std::string& error);
    // The state of a cell read from its board entry, from the initial state; none (and why,
    // naming the entry) for an entry the reader cannot take.
    static std::optional<LECellState> FromEntries(const Data::BoardData& cell, std::string& error);
};

class LECell : public engine::Component, public LECellState {
  public:
    using engine::Component::OnPointerEnter;
    using engine::Component::OnPointerExit;
    using engine::Component::OnPointerUp;

    static constexpr int kCells = 81;
    // Side of a cell view in canvas units; the page lays the views out CELL_GAP_DISTANCE apart.
    static constexpr float kViewSize = 64;

    // Makes the view "Cell_<index>" under parent with every layer's image, numbered by Init.
    static LECell* Create(engine::GameObject* parent, int index);

    // ---- numbering ----
    int Index = 0;
    Point PT;
    int X() const { return PT.x; }
    int Y() const { return PT.y; }
    // The entry of boardDatas that describes cell k (top row first), and back.
    static int EntryOf(int index) { return (8 - index / 9) * 9 + index % 9; }
    static int CellOfEntry(int entry) { return EntryOf(entry); }

    // ---- views ----
    engine::Ref<engine::Image> defaultImg, backPanelImg, frontPanelImg, pieceImg, pieceSubImg, panelSubImg;
    engine::Ref<engine::Image> shadeImg, portalImg, conveyorImg, cageImg, trailerImg;
    engine::Ref<engine::Image> sinkerGoalImg, climberSpawnImg, selectionImg;
    engine::Ref<engine::Text> fallbackTimeLabel, portalIndexLabel, conveyorPortalIndexLabel, switchPanelIndexLabel;
    engine::Ref<engine::Text> glassPanelConditionIndexLabel;

    bool isMouseOver = false;

    // ---- numbers with labels ----
    int PortalIndex() const { return portalIndex; }
    void PortalIndex(int value);
    int FallbackTime() const { return fallbackTime; }
    void FallbackTime(int value);
    int ConveyorPortalIndex() const { return conveyorPortalIndex; }
    void ConveyorPortalIndex(int value);
    int SwitchPanelGroupIndex() const { return switchPanelGroupIndex; }
    void SwitchPanelGroupIndex(int value) { switchPanelGroupIndex = value; }
    int SwitchPanelIndex() const { return switchPanelIndex; }
    void SwitchPanelIndex(int value);

    void Init(int index);

    // ---- pointer: the cell polls the pointer each frame, so hovering, the secondary button and
    // the wheel reach it as well; a press on the cell counts as entering it ----
    void OnPointerEnter();
    void OnPointerExit();
    void OnPointerUp();
    void Update() override;
    void LateUpdate() override;
    // A cell that goes away leaves the shared state: no list keeps a pointer to it.
    void OnDestroy() override;

    // ---- painting ----
    void UpdateCell();
    void UpdatePiece(LEItem* tool);
    void UpdatePanel(LEItem* tool);
    void UpdateShade(LEItem* tool);
    void UpdateETC(LEItem* tool);
    void UpdatePortal(LEItem* tool);
    void UpdateConveyor(LEItem* tool);
    void UpdateCage(LEItem* tool);

    // ---- erasing and resetting ----
    void Remove();
    void RemovePiece();
    void RemovePanel();
    void RemoveShade();
    void RemoveETC();
    void RemovePortal();
    void RemoveConveyor();
    void RemoveTrailer();
    void RemoveCage();
    void RemoveAll();
    void ResetPanel(int resetIndex);
    void ResetPiece();
    void ResetAllData();
    void ResetAllImages();
    void ResetAll();

    // ---- drawings over several cells ----
    void MakeTrailer(LEItem* tool);
    void MakeWholeBurstCake(LEItem* tool);
    void MakeWholePancakeFountain(LEItem* tool);
    void MakeWholeLavaCake(LEItem* tool);
    void MakeWholePlate(LEItem* tool);
    void Set2X2PanelData(const LEImage& image, int index, int strength, int color, const std::string& infoString);
    void Set2X2ConveyorData(const LEImage& image, const std::string& infoString);
    // The four cells of the 2 x 2 group this cell is a quarter of (cake, fountain or plate),
    // bottom-left first; none when it is no quarter or the group leaves the board.
    std::vector<LECell*> GroupCells() const;

    // ---- drawing from info records ----
    void DrawConveyor(const std::string& info);
    void DrawMagicScroll(const std::string& info);
    void ActiveConveyorPortal(int index);
    void CheckConnectedConveyor(const std::string& info, bool isBegin);
    void TrackingSwitchPanel();
    void UpdateForLoadedLevelData();
    void UpdateImageActive();
    void ActiveSelection(bool active);

    // ---- queries ----
    bool IsConveyor() const;
    bool IsPortal() const { return portalType != 0; }
    bool IsTimeBomb() const { return pieceIndex == 14; }
    bool IsIceBrick() const { return pieceIndex >= 41 && pieceIndex <= 44; }
    bool IsSwitchPanel() const { return panelIndex == 31; }
    bool IsMagicScroll() const { return panelIndex == 65; }
    bool IsColorIcing() const { return panelIndex == 26; }
    bool IsCookieCutter() const { return panelIndex == 55; }
    bool IsJamJar() const { return panelIndex == 35; }
    bool IsLampPanel() const { return panelIndex == 67; }
    bool IsBurstCakePanel() const { return panelIndex >= 22 && panelIndex <= 25; }
    bool IsCakePanel() const { return panelIndex >= 18 && panelIndex <= 21; }
    static int GetPieceIndex(int n) { return n; }
    static int GetTreasureIndex(int n);
    static int GetBlockerIndex(int n);
    int GetCreatorPanelIndex() const;
    int GetCreatorPanelIndex_LOL1() const;
    static int GetBurstCakeImageIdx(int n);

    std::string TypeName() const override { return "LECell"; }

  private:
    LevelEditorSceneHandler* Scene();
    void Touched();  // the page's level has unsaved edits
    void Paint();  // the enter steps while the primary button is held
    void WheelEdits(float wheel);
    void ConveyorChecks(float wheel);
};
