#pragma once
// One cell of the 9 x 9 grid: its point, positions, neighbours, state and layer slots, and the
// capability questions every board step asks. The cells are made once with the game manager and
// reused for every level; a level set-up clears and refills their layers.
#include <any>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/BoardTypes.h"
#include "board/HitInfo.h"
#include "engine/core/Math.h"
#include "modules/tools/Point.h"

class GameManager;
class Layer;
class BoardPanel;
class GamePiece;
class PieceDefinition;
class PanelDefinition;
class BoardStateInfo;
class SpecialCreator;

class Board {
  public:
    enum class LAYER : int { PANEL = 0, CONVEYOR = 1, SHADE = 2, PORTAL = 3, PIECE = 4, CAGE = 5, COUNT = 6 };
    enum class STATE : int { STABLE = 0, SWAP = 1, DROP = 2, WAIT_DESTROY = 3 };

    // The drop step's alternating side preference.
    static bool tryRightFirst;

    Board(GameManager* gm, Point pt, engine::Vector3 localPosition, engine::Vector3 position);
    ~Board();
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    Point PT() const { return pt; }
    int X() const { return pt.x; }
    int Y() const { return pt.y; }
    GameManager* GM() const { return gm; }
    engine::Vector3 Position() const { return position; }
    engine::Vector3 LocalPosition() const { return localPosition; }
    const std::vector<Board*>& Neighbours() const { return neighbours; }
    STATE State() const { return state; }
    void State(STATE value) {
        if (state != value) state = value;
    }
    bool IsStable() const { return state == STATE::STABLE; }
    bool IsStealed() const { return isStealed; }
    void IsStealed(bool v) { isStealed = v; }
    bool IsNeedDropCheck() const { return isNeedDropCheck; }
    void IsNeedDropCheck(bool v) { isNeedDropCheck = v; }
    bool IsNeedMatchCheck() const { return isNeedMatchCheck; }
    void IsNeedMatchCheck(bool v) { isNeedMatchCheck = v; }
    bool AroundChecked() const { return aroundChecked; }
    void AroundChecked(bool v) { aroundChecked = v; }

    // Fills the neighbour list: top, bottom, right, left, leaving out those beyond the edge.
    void UpdateNeighbours();

    // Layer slots.
    Layer* GetLayer(LAYER layer) const;
    std::shared_ptr<Layer> GetLayerShared(LAYER layer) const { return layers[Slot(layer)]; }
    void SetLayer(LAYER layer, std::shared_ptr<Layer> value);
    BoardPanel* Panel() const;
    void Panel(std::shared_ptr<BoardPanel> value);
    GamePiece* Piece() const;
    std::shared_ptr<GamePiece> PieceShared() const;
    void Piece(std::shared_ptr<GamePiece> value);
    bool HasCage() const { return GetLayer(LAYER::CAGE) != nullptr; }
    bool IsPortal() const { return GetLayer(LAYER::PORTAL) != nullptr; }
    bool IsConveyor() const { return GetLayer(LAYER::CONVEYOR) != nullptr; }
    int ShadedDurability() const;
    bool IsFilled() const;
    PieceDefinition* PD() const;
    PanelDefinition* PND() const;
    int ColorIndex() const;

    // Neighbours by direction; none beyond the edge.
    Board* Top() const;
    Board* Bottom() const;
    Board* Right() const;
    Board* Left() const;
    Board* TopLeft() const;
    Board* TopRight() const;
    Board* BottomLeft() const;
    Board* BottomRight() const;
    Board* Item(SLF_DIRECTION direction) const;
    SLF_DIRECTION GetNeighborDirection(const Board* neighbor) const;

    // Pending destroys: positive keeps the cell WAIT_DESTROY, 0 makes it STABLE. Never below 0.
    int UnstableCount() const { return destroyCount; }
    void UnstableCount(int value);

    // Capability queries (the panel ones need a panel layer; without one they answer false).
    bool IsFillable() const;
    bool IsMatchable() const;
    bool IsSwitchable() const;
    bool IsStealable() const;
    bool IsDropable() const;
    int BottomUnfilledCount() const;

    // Area queries; none includes this cell.
    std::vector<Board*> GetBoardsInDirection(SLF_DIRECTION direction, int distance) const;
    std::vector<Board*> GetBoardsFromArea(int min, int max) const;
    std::vector<Board*> GetBoardsFromDistance(int distance) const {
        return GetBoardsFromArea(distance - 1, distance);
    }
    std::vector<Board*> GetRhombusBoardsFromDistance(int distance) const;
    std::vector<Board*> GetBoardsFromRadius(float radius) const;

    // Layer set-up.
    void CreatePanel(PanelDefinition* pnd, const std::string& param);
    void ResetPanel(PanelDefinition* pnd, int durability, std::any info, int colorIndex);
    void CreatePiece(PieceDefinition* pd, const std::string& param);
    void ResetPiece(PieceDefinition* pd, int colorIndex);
    // Each sets the slot's layer again from the parameter, or makes one owned by this cell. A cage
    // kind other than the wire (1) and ice (2) cage is reported and leaves the cell without a cage.
    // The conveyor and portal layers come with their mechanisms; until then those leave the slot empty.
    void CreateCage(int index, const std::string& param);
    void CreatePortal(const std::string& param);
    void CreateConveyor(const std::string& param);
    void CreateShade(const std::string& param);
    void ResetBoard();

    // Piece moves between cells.
    void Swap(Board* switchBoard, std::function<void()> callback);
    void Move(Board* switchBoard, std::function<void()> callback);
    void MoveAfter();
    // Shows the colour-change effect and turns the piece into the kind and colour; the cell is
    // STABLE and marked for a match check once the view's wait has ended.
    void ChangeColorPiece(PieceDefinition* pd, int colorIndex);
    void ChangeColorOnlyData(int colorIndex);
    // Jolts the piece view by length x ratio and back; nearer cells (higher ratio) start sooner.
    void ShootShockWave(float ratio, engine::Vector3 length);

    // ---- hits and destruction ----
    // Everything that hurts the cell goes through Hit: one layer takes it (cage, piece, panel, a
    // group of panels, a lava-cake plate, the shade, in that order), the cell stays WAIT_DESTROY
    // until the destroy has played out, and the answer is the score earned now (0 for a delayed
    // hit). onComplete runs once, before the pending count drops; work of a level that has been
    // reset or left does nothing.
    int Hit(bool isByMatch, bool performPower, float delay, bool isSplashHit, PieceDefinition* hitPD,
            bool isShowEffect, int matchColor, std::function<void()> onComplete);
    int Hit(const HitInfo& hitInfo, std::function<void()> onComplete);
    // Applies a hit at once; every path calls onComplete exactly once.
    int Destroy(const HitInfo& hitInfo, std::function<void()> onComplete);
    // Removal without a hit: the piece goes (after `delay`), the slot empties, a drop check is due.
    // Unless `force`, the piece's destroy hook runs first and its score is dropped.
    void RemovePiece() { RemovePiece(true, 0, nullptr); }
    void RemovePiece(bool force) { RemovePiece(force, 0, nullptr); }
    void RemovePiece(float delay) { RemovePiece(true, delay, nullptr); }
    void RemovePiece(bool force, float delay, std::function<void()> onComplete);
    void RemoveCage(int matchColor, bool destroyAll);
    void DestroyCage();
    // One cage layer and the piece (or panel) under it, outside the pending count.
    int DestroyCageTogether(float cageDestroyDelay);
    // The trailer's pass: the whole cage, then the piece, else the panel from durability 0.
    int DestroyByTrailer(int matchColor);

    // ---- end of hits and destruction ----



    // ---- drop ----
    // Fills this cell if it can: from the feeding cell, a diagonal, a creator or as a column's entry.
    // True when this cell holds, or will soon hold, a piece that may come down to a caller below.
    bool StealPiece(bool flag);
    // The cell that feeds this one from above; pieces fall through holes. None for a column's entry.
    Board* GetTopBoard() const;
    // The diagonal source for bd, alternating sides on every call.
    Board* GetSideBoardToSteal(Board* bd) const;
    // A new piece whose view starts one cell height above the cell.
    void SpawnPiece(PieceDefinition* pd, int skinNum) { SpawnPiece(pd, skinNum, false); }
    void SpawnPiece(PieceDefinition* pd, int skinNum, bool isMask);
    // The plain creator's spawn into bd: the first spawnable definition, last registered first.
    bool SpawnSpecial(Board* bd);
    // The piece of a portal IN cell sinks out of the board and is removed with its view.
    void MoveOutPiece();
    // Starts the fall of the cell's new piece; the cell is pending until the leg ends.
    void AfterStealPiece(bool isDropFromSide);
    // The floor is a creator (CREATOR or SPECIAL_CREATOR): it feeds the cell below, never holds a piece.
    bool IsCreator() const;
    // ---- end of drop ----



    // ---- creators ----
    // The dispenser's share of refilling this cell from setting number typeIndex: when it may
    // release now (never in bonus time), the release into this cell is reserved for the end of the
    // drop pass. The cell's normal piece is the caller's, in every case.
    void ReserveSpecialCreatorSpawn(SpecialCreator* creator, int typeIndex);
    // The reserved release of creator into this cell, its target: the piece here becomes one of the
    // reserved kind, which falls in anew.
    void SpawnReservedPiece(SpecialCreator* creator);
    // ---- end of creators ----



    // ---- mystery and snow ----
    // The piece goes without a report and the floor becomes a snowman of this durability, the old
    // floor's destroy hook unheard. The cell is held (SWAP) until the view's growth has played;
    // then the snowman's create hook runs.
    void CreateSnowMan(int durability);
    // ---- end of mystery and snow ----

    BoardStateInfo GetStateInfo() const;
    // "BD[Point:[x,y], PND:<type>, PD:<type>]"
    std::string ToString() const;

  private:
    static size_t Slot(LAYER layer) { return static_cast<size_t>(layer); }
    Board* At(int x, int y) const;

    GameManager* gm;
    Point pt;
    engine::Vector3 localPosition;
    engine::Vector3 position;
    std::vector<Board*> neighbours;
    STATE state = STATE::STABLE;
    std::array<std::shared_ptr<Layer>, static_cast<size_t>(LAYER::COUNT)> layers;
    int destroyCount = 0;
    bool isStealed = false;
    bool isNeedDropCheck = false;
    bool isNeedMatchCheck = false;
    bool aroundChecked = false;
};
