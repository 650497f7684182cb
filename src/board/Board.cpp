/*
 * Holds the state of a grid cell and answers what may happen to it, mostly by combining its stable
 * state, its piece's definition, its panel and its cage. Neighbour lookups go through the game
 * manager by coordinates, and the direction and area queries build on them. Layers live in a fixed
 * array of shared pointers; the set-up methods reset a layer already in its slot or create a new
 * one. Piece animations are handed a completion that returns the cell to STABLE and marks it for a
 * match check, so state, match flag and pending count are shared between direct calls and later
 * callbacks.
 */
#include "board/Board.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "board/BoardPanel.h"
#include "board/BoardStateInfo.h"
#include "board/GameManager.h"
#include "board/GamePiece.h"
#include "board/HitTargets.h"
#include "board/PanelDefinition.h"
#include "board/PieceDefinition.h"
#include "obstacles/CageLayer.h"
#include "obstacles/ConveyorLayer.h"
#include "obstacles/PortalLayer.h"
#include "obstacles/Shaded.h"
#include "platform/Debugger.h"
#include "specials/EffectManager.h"

using Larkspire::Diagnostics::Debugger;

bool Board::tryRightFirst = false;

Board::Board(GameManager* gm, Point pt, engine::Vector3 localPosition, engine::Vector3 position)
    : gm(gm), pt(pt), localPosition(localPosition), position(position) {}

Board::~Board() = default;

// Without a game manager every lookup gives null, so such a cell behaves as if it had no
// neighbours.
Board* Board::At(int x, int y) const {
    return gm ? gm->Item(x, y) : nullptr;
}

// Keeps the pointers found at the time of the call, so the surrounding cells must already be
// reachable through the game manager. Clearing first lets it run again without duplicates.
void Board::UpdateNeighbours() {
    neighbours.clear();
    for (Board* bd : {Top(), Bottom(), Right(), Left()})
        if (bd) neighbours.push_back(bd);
}

Layer* Board::GetLayer(LAYER layer) const {
    return layers[Slot(layer)].get();
}

void Board::SetLayer(LAYER layer, std::shared_ptr<Layer> value) {
    // The raw pointer is taken before the move empties value. Owner is called once the layer is in
    // its slot, and a null value simply empties the slot.
    Layer* raw = value.get();
    layers[Slot(layer)] = std::move(value);
    if (raw) raw->Owner(this);
}

BoardPanel* Board::Panel() const {
    // The cast is unchecked, so whatever is put in the PANEL slot through SetLayer must be a
    // BoardPanel; the PIECE slot relies on the same rule.
    return static_cast<BoardPanel*>(GetLayer(LAYER::PANEL));
}

void Board::Panel(std::shared_ptr<BoardPanel> value) {
    SetLayer(LAYER::PANEL, std::move(value));
}

GamePiece* Board::Piece() const {
    return static_cast<GamePiece*>(GetLayer(LAYER::PIECE));
}

std::shared_ptr<GamePiece> Board::PieceShared() const {
    return std::static_pointer_cast<GamePiece>(layers[Slot(LAYER::PIECE)]);
}

void Board::Piece(std::shared_ptr<GamePiece> value) {
    if (value) value->UpdateTracker(pt);
    SetLayer(LAYER::PIECE, std::move(value));
}

int Board::ShadedDurability() const {
    auto* shade = dynamic_cast<ShadeHitLayer*>(GetLayer(LAYER::SHADE));
    return shade ? shade->ShadedDurability() : -1;
}

// A piece layer without a definition counts as empty, so Piece() can be non-null while this is
// false. Code that needs the definition should ask here first.
bool Board::IsFilled() const {
    GamePiece* piece = Piece();
    return piece && piece->PD();
}

PieceDefinition* Board::PD() const {
    return IsFilled() ? Piece()->PD() : nullptr;
}

PanelDefinition* Board::PND() const {
    BoardPanel* panel = Panel();
    return panel ? panel->PND() : nullptr;
}

// An empty cell answers 0, so a caller that must tell it from a piece of index 0 has to ask
// IsFilled too.
int Board::ColorIndex() const {
    return IsFilled() ? Piece()->ColorIndex() : 0;
}

// y grows upwards: the cell above (3, 4) is (3, 5).
Board* Board::Top() const {
    return At(pt.x, pt.y + 1);
}
Board* Board::Bottom() const {
    return At(pt.x, pt.y - 1);
}
Board* Board::Right() const {
    return At(pt.x + 1, pt.y);
}
Board* Board::Left() const {
    return At(pt.x - 1, pt.y);
}
Board* Board::TopLeft() const {
    return At(pt.x - 1, pt.y + 1);
}
Board* Board::TopRight() const {
    return At(pt.x + 1, pt.y + 1);
}
Board* Board::BottomLeft() const {
    return At(pt.x - 1, pt.y - 1);
}
Board* Board::BottomRight() const {
    return At(pt.x + 1, pt.y - 1);
}

Board* Board::Item(SLF_DIRECTION direction) const {
    switch (direction) {
        case SLF_DIRECTION::UP:
            return Top();
        case SLF_DIRECTION::DOWN:
            return Bottom();
        case SLF_DIRECTION::LEFT:
            return Left();
        case SLF_DIRECTION::RIGHT:
            return Right();
        case SLF_DIRECTION::UPRIGHT:
            return TopRight();
        case SLF_DIRECTION::UPLEFT:
            return TopLeft();
        case SLF_DIRECTION::DOWNLEFT:
            return BottomLeft();
        case SLF_DIRECTION::DOWNRIGHT:
            return BottomRight();
        case SLF_DIRECTION::NONE:
            break;
    }
    return nullptr;
}

// Compares pointers with the eight adjacent cells only, so this cell itself or one two steps away
// answers NONE.
SLF_DIRECTION Board::GetNeighborDirection(const Board* neighbor) const {
    // A none cell would equal a missing neighbour at the edge.
    if (!neighbor) return SLF_DIRECTION::NONE;
    const std::pair<Board*, SLF_DIRECTION> order[] = {
        {Top(), SLF_DIRECTION::UP},
        {Bottom(), SLF_DIRECTION::DOWN},
        {Left(), SLF_DIRECTION::LEFT},
        {Right(), SLF_DIRECTION::RIGHT},
        {TopLeft(), SLF_DIRECTION::UPLEFT},
        {TopRight(), SLF_DIRECTION::UPRIGHT},
        {BottomLeft(), SLF_DIRECTION::DOWNLEFT},
        {BottomRight(), SLF_DIRECTION::DOWNRIGHT},
    };
    for (const auto& [bd, direction] : order)
        if (bd == neighbor) return direction;
    return SLF_DIRECTION::NONE;
}

void Board::UnstableCount(int value) {
    // A completion that arrives after a reset zeroed the count must not push it below 0, or the next
    // destroy would count -1 -> 0 and report the cell stable while it is still pending.
    if (value < 0) {
        Debugger::Assert(false,
                         "Board.UnstableCount : pending destroys below zero at " + pt.ToString() + ".");
        value = 0;
    }
    destroyCount = value;
    // The state is rewritten on every call, whatever it was: going from 2 to 1 keeps WAIT_DESTROY,
    // going from 1 to 0 makes the cell STABLE.
    State(destroyCount <= 0 ? STATE::STABLE : STATE::WAIT_DESTROY);
}

bool Board::IsFillable() const {
    BoardPanel* panel = Panel();
    return !IsFilled() && state == STATE::STABLE && panel && panel->IsFillable();
}

bool Board::IsMatchable() const {
    BoardPanel* panel = Panel();
    return IsFilled() && state == STATE::STABLE && panel && panel->IsMatchable() && PD()->isMatchable;
}

// Unlike IsMatchable, this does not look at the cell's state, so a caller that must not disturb a
// moving or pending cell has to check that itself.
bool Board::IsSwitchable() const {
    BoardPanel* panel = Panel();
    PieceDefinition* pd = PD();
    return !HasCage() && pd && panel && pd->isSwitchable && panel->IsSwitchable();
}

bool Board::IsStealable() const {
    // A creator feeds the cell below whatever it holds.
    if (IsCreator()) return true;
    BoardPanel* panel = Panel();
    if (!panel) return false;
    // A filled cell counts if its piece can fall, whatever the state. An empty one counts only
    // while a destroy is pending; an empty STABLE cell has nothing to give.
    const bool holds = IsFilled() ? PD()->isFallable : state == STATE::WAIT_DESTROY;
    return holds && panel->IsStealable() && !HasCage();
}

// An empty cell can pass this test, since only a piece that is present and cannot fall rules it
// out. A portal entrance ends the column here.
bool Board::IsDropable() const {
    if (PortalTypeOf(this) == PORTAL_TYPE::IN) return false;
    BoardPanel* panel = Panel();
    if (!panel || !panel->IsStealable()) return false;
    if (IsFilled() && !PD()->isFallable) return false;
    return !HasCage();
}

// Walks down the column counting cells that can take a piece, until something blocks the way. From
// y = 4 with 3 empty, 2 holding a fallable piece, 1 empty and 0 holding a fixed piece, the count
// goes 1, 1, 2 and stops at 0 with 2.
int Board::BottomUnfilledCount() const {
    BoardPanel* panel = Panel();
    if (!panel || !panel->IsStealable()) return 0;
    int count = 0;
    for (int y = pt.y - 1; y >= 0; --y) {
        Board* bd = At(pt.x, y);
        if (!bd) break;
        // Counted before the blocking checks, so a cell that can take a piece but not pass it on
        // is still included.
        if (bd->IsFillable()) ++count;
        BoardPanel* below = bd->Panel();
        if (!below || !below->IsStealable() || !below->IsFallable() || bd->HasCage()) break;
        if (bd->IsFilled() && !bd->PD()->isFallable) break;
    }
    return count;
}

std::vector<Board*> Board::GetBoardsInDirection(SLF_DIRECTION direction, int distance) const {
    std::vector<Board*> out;
    for (Board* bd = Item(direction); bd; bd = bd->Item(direction)) {
        out.push_back(bd);
        // A distance of 0 or less sets no limit, and the walk runs to the edge of the grid.
        if (distance > 0 && static_cast<int>(out.size()) >= distance) break;
    }
    return out;
}

// Collects the square ring beyond min and up to max steps away, diagonals included. Away from the
// edges, min 1 and max 2 give 25 - 9 = 16 cells; min 0 leaves out only this cell.
std::vector<Board*> Board::GetBoardsFromArea(int min, int max) const {
    Debugger::Assert(min >= 0, "Board.GetBoardsFromDistance : Min can be minus.");
    Debugger::Assert(min < max, "Board.GetBoardsFromDistance : Max must bigger than min.");
    std::vector<Board*> out;
    for (int y = pt.y - max; y <= pt.y + max; ++y)
        for (int x = pt.x - max; x <= pt.x + max; ++x) {
            const bool outside = x < pt.x - min || x > pt.x + min || y < pt.y - min || y > pt.y + min;
            if (!outside) continue;
            if (Board* bd = At(x, y)) out.push_back(bd);
        }
    return out;
}

std::vector<Board*> Board::GetRhombusBoardsFromDistance(int distance) const {
    std::vector<Board*> out;
    for (int y = pt.y - distance; y <= pt.y + distance; ++y)
        for (int x = pt.x - distance; x <= pt.x + distance; ++x) {
            if (x == pt.x && y == pt.y) continue;
            // Steps are counted along rows and columns, so distance 2 gives at most 12 cells and
            // leaves out the corner at (2, 2).
            if (std::abs(x - pt.x) + std::abs(y - pt.y) > distance) continue;
            if (Board* bd = At(x, y)) out.push_back(bd);
        }
    return out;
}

std::vector<Board*> Board::GetBoardsFromRadius(float radius) const {
    std::vector<Board*> out;
    if (!gm) return out;
    for (Board* bd : gm->Boards()) {
        if (bd == this) continue;
        const engine::Vector3 d = bd->position - position;
        // Measured between the cells' positions, not in grid steps; a cell exactly at the radius
        // is included.
        if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= radius) out.push_back(bd);
    }
    return out;
}

void Board::CreatePanel(PanelDefinition* pnd, const std::string& param) {
    Panel(std::make_shared<BoardPanel>(this, pnd, param));
}

void Board::ResetPanel(PanelDefinition* pnd, int durability, std::any info, int colorIndex) {
    if (BoardPanel* panel = Panel())
        panel->Reset(pnd, durability, std::move(info), colorIndex);
    else
        Panel(std::make_shared<BoardPanel>(this, pnd, durability, std::move(info), colorIndex));
}

void Board::CreatePiece(PieceDefinition* pd, const std::string& param) {
    Piece(std::make_shared<GamePiece>(this, pd, param));
    Piece()->Position(position);
    State(STATE::STABLE);
    isNeedMatchCheck = true;
}

void Board::ResetPiece(PieceDefinition* pd, int colorIndex) {
    if (GamePiece* piece = Piece())
        piece->Reset(pd, colorIndex);
    else
        Piece(std::make_shared<GamePiece>(this, pd, colorIndex));
    Piece()->Position(position);
    State(STATE::STABLE);
    isNeedMatchCheck = true;
}

void Board::CreateCage(int index, const std::string& param) {
    // Checked before either path, so neither Reset nor the constructor is given an unknown kind.
    if (!CageLayer::IsKnownKind(index)) {
        Debugger::Assert(false, "Board.CreateCage : cage kind " + std::to_string(index) + " is unknown; " +
                                    pt.ToString() + " has no cage.");
        return;
    }
    if (auto* cage = dynamic_cast<CageLayer*>(GetLayer(LAYER::CAGE)))
        cage->Reset(index, param);
    else
        SetLayer(LAYER::CAGE, std::make_shared<CageLayer>(index, this, param));
}

void Board::CreatePortal(const std::string& param) {
    if (auto* portal = dynamic_cast<PortalLayer*>(GetLayer(LAYER::PORTAL)))
        portal->Reset(param);
    else
        SetLayer(LAYER::PORTAL, std::make_shared<PortalLayer>(this, param));
}

void Board::CreateConveyor(const std::string& param) {
    if (auto* belt = dynamic_cast<ConveyorLayer*>(GetLayer(LAYER::CONVEYOR)))
        belt->Reset(param);
    else
        SetLayer(LAYER::CONVEYOR, std::make_shared<ConveyorLayer>(this, param));
}

void Board::CreateShade(const std::string& param) {
    // A layer of another type in the slot fails the cast and is replaced by a new Shaded.
    if (auto* shade = dynamic_cast<Shaded*>(GetLayer(LAYER::SHADE)))
        shade->Reset(param);
    else
        SetLayer(LAYER::SHADE, std::make_shared<Shaded>(this, param));
}

void Board::ResetBoard() {
    for (auto& layer : layers) {
        // The local shared pointer keeps the layer alive through RemoveAll although its slot is
        // already empty.
        if (!layer) continue;
        // The slot is emptied first, so a completion the removal sets off finds the cell clear.
        std::shared_ptr<Layer> held = std::move(layer);
        layer.reset();
        held->RemoveAll();
    }
    // Cleared after the removals, because a completion they set off can mark the cell for a match
    // check or change its state again.
    isNeedMatchCheck = false;
    State(STATE::STABLE);
    destroyCount = 0;
}

void Board::Swap(Board* switchBoard, std::function<void()> callback) {
    // Set before the move starts, since done may run at once when there is no piece or no target,
    // and must have the last word on the state. Only this cell's piece is sent off; the two cells'
    // layers are not exchanged here.
    State(STATE::SWAP);
    auto done = [this, callback = std::move(callback)] {
        State(STATE::STABLE);
        isNeedMatchCheck = true;
        if (callback) callback();
    };
    GamePiece* piece = Piece();
    if (!piece || !switchBoard) return done();
    piece->MoveSwap(switchBoard->Position(), gm ? gm->switchSpeed : 0.2f, std::move(done));
}

// Differs from Swap in leaving the state alone until the move ends, so the cell is not marked as
// busy by this call.
void Board::Move(Board* switchBoard, std::function<void()> callback) {
    auto done = [this, callback = std::move(callback)] {
        State(STATE::STABLE);
        isNeedMatchCheck = true;
        if (callback) callback();
    };
    GamePiece* piece = Piece();
    if (!piece || !switchBoard) return done();
    piece->Move(switchBoard->Position(), gm ? gm->switchSpeed : 0.2f, std::move(done));
}

void Board::MoveAfter() {
    State(STATE::STABLE);
    isNeedMatchCheck = true;
}

void Board::ChangeColorPiece(PieceDefinition* pd, int colorIndex) {
    if (EffectManager* effects = EffectManager::ins.get_if()) effects->ShowColorChangeEffect(position);
    auto done = [this] {
        isNeedMatchCheck = true;
        State(STATE::STABLE);
    };
    // With no piece there is no view to wait for, so the cell is settled at once.
    if (GamePiece* piece = Piece())
        piece->ChangeColor(pd, colorIndex, std::move(done));
    else
        done();
}

// Changes the index without effect, wait or match-check mark; those are left to the caller.
void Board::ChangeColorOnlyData(int colorIndex) {
    if (GamePiece* piece = Piece()) piece->ColorIndex(colorIndex);
}

void Board::ShootShockWave(float ratio, engine::Vector3 length) {
    // The ratio is expected between 0 and 1. At 0.75 the piece is pushed by three quarters of
    // length after 0.25 * 0.1 = 0.025 seconds; at 1 it starts immediately.
    if (GamePiece* piece = Piece()) piece->ShootShockWave(length * ratio, 0.5f, (1 - ratio) * 0.1f);
}

BoardStateInfo Board::GetStateInfo() const {
    return BoardStateInfo(this);
}

std::string Board::ToString() const {
    PanelDefinition* pnd = PND();
    PieceDefinition* pd = PD();
    // EMPTY is also printed for a piece layer that has no definition, as PD() goes through
    // IsFilled.
    return "BD[Point:" + pt.ToString() + ", PND:" + (pnd ? pnd->TypeName() : std::string("Unknown")) +
           ", PD:" + (pd ? pd->TypeName() : std::string("EMPTY")) + "]";
}
