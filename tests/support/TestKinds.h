#pragma once
// Stand-in piece kinds for board tests of kinds not built yet (each kind takes the normal piece's
// view and sets only the flags a test needs), a plain layer, a caged cell and a board without a move.
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/GamePiece.h"
#include "board/Layer.h"
#include "board/NormalPiece.h"
#include "board/PieceDefinition.h"
#include "engine/core/GameObject.h"
#include "obstacles/CageLayer.h"

namespace support {

// 17 normal pieces round a hole and no move. Its shuffle finds a move even when the colours come
// round in turn (a board of two full rows of six would repeat the same colouring every try).
inline constexpr const char* kWithoutMove = R"(
    r o p o g y . . .
    b # g r g y . . .
    g p g y g r . . .
)";

// A full board without a run. Two moves make one: (1,1) with (1,0), and (0,1) with (1,1); (4,4)
// with (5,4) makes none.
inline constexpr const char* kFullWithoutRun = R"(
    r y g b p o r y g
    g b p o r y g b p
    o r y g b p o r y
    b p o r y g b p o
    y g b p o r y g b
    p o r y g b p o r
    r y g b p o r y g
    g r p o r y g b p
    r g r b p o r y g
)";

// The picture with the mark of one cell replaced.
inline std::string WithMark(const std::string& picture, Point pt, const std::string& mark) {
    std::istringstream in(picture);
    std::ostringstream out;
    int row = 8;
    for (std::string line; std::getline(in, line);) {
        std::istringstream marks(line);
        std::vector<std::string> cells;
        for (std::string m; marks >> m;) cells.push_back(m);
        if (cells.empty()) continue;
        if (row == pt.y) cells[static_cast<size_t>(pt.x)] = mark;
        for (const auto& m : cells) out << m << ' ';
        out << '\n';
        --row;
    }
    return out.str();
}

// Drops the kinds the settings register after the normal piece, but those in `keep`, for tests of
// plain runs or of their own stand-ins. Call before the manager wakes.
inline void OnlyNormalKind(engine::GameObject& pieceManager,
                           std::initializer_list<PieceDefinition::PieceType> keep = {}) {
    for (auto* pd : pieceManager.GetComponents<PieceDefinition>())
        if (pd->pieceType != PieceDefinition::PieceType::NORMAL &&
            std::find(keep.begin(), keep.end(), pd->pieceType) == keep.end())
            engine::GameObject::DestroyImmediate(pd);
}

class StandInKind : public PieceDefinition {
  public:
    // Combines with any filled piece when set.
    bool combines = false;
    bool special = false;
    bool IsSpecial() const override { return special; }
    bool IsCombinable(GamePiece*, GamePiece* other) override { return combines && other && other->PD(); }
};

// Registers the kinds the notation's letters name: H a matchable line piece the shuffle may take,
// V a matchable piece marked ignoreShuffle, B a blocker that does not match, S a rainbow that
// does not match and combines with anything. Call before the manager wakes.
inline void AddStandInKinds(engine::GameObject& pieceManager,
                            std::initializer_list<PieceDefinition::PieceType> keep = {}) {
    OnlyNormalKind(pieceManager, keep);
    auto* normal = pieceManager.GetComponent<NormalPiece>();
    auto add = [&](PieceDefinition::PieceType type, bool matchable, bool ignoreShuffle) {
        auto* kind = pieceManager.AddComponent<StandInKind>();
        kind->pieceType = type;
        kind->isMatchable = matchable;
        kind->ignoreShuffle = ignoreShuffle;
        kind->isFallable = true;
        kind->isDestroyable = true;
        kind->isSwitchable = true;
        if (normal) kind->viewTemplate = normal->viewTemplate;
        return kind;
    };
    add(PieceDefinition::PieceType::HORIZONTAL, true, false)->special = true;
    add(PieceDefinition::PieceType::VERTICAL, true, true)->special = true;
    add(PieceDefinition::PieceType::BOMB, false, false);
    StandInKind* rainbow = add(PieceDefinition::PieceType::SPECIAL_FIVE, false, false);
    rainbow->combines = true;
    rainbow->special = true;
}

// A layer with no view: enough for a cell to count as caged, a portal and so on.
class StandInLayer : public Layer {
  public:
    engine::GameObject* GO() const override { return nullptr; }
    void GO(engine::GameObject*) override {}
    Board* Owner() const override { return owner; }
    void Owner(Board* value) override { owner = value; }
    void RemoveAll() override {}
};

// A wire cage of strength 1 over the cell.
inline void Cage(Board& bd) {
    bd.CreateCage(CageLayer::WIRE, "{\"s\":1}");
}

}  // namespace support
