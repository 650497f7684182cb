#pragma once
// Conveyor belts: the info each belt cell carries (its role in its line and the sides the belt enters
// and leaves by), and the neighbour questions the conveyor step asks of a belt cell.
#include <optional>
#include <string>

#include "engine/core/Math.h"

class Board;

class ConveyorControl {
  public:
    enum class TYPE : int { BEGIN = 0, MIDDLE = 1, END = 2 };
    enum class DIRECTION : int { LEFT = 0, DOWN = 1, RIGHT = 2, UP = 3 };
    enum class IMAGE_TYPE : int { DEFAULT = 0, PLATE_CLOCKWISE = 1, PLATE_COUNTERCLOCKWISE = 2 };

    // Written by the level tools as short-named JSON; a member missing from the text stays 0.
    struct Info {
        int type = 0;         // "t"
        int dirIn = 0;        // "i"
        int dirOut = 0;       // "o"
        int imagetype = 0;    // "it"
        int portalIndex = 0;  // "pi"

        TYPE Type() const { return static_cast<TYPE>(type); }
        DIRECTION In() const { return static_cast<DIRECTION>(dirIn); }
        DIRECTION Out() const { return static_cast<DIRECTION>(dirOut); }
        IMAGE_TYPE ImageType() const { return static_cast<IMAGE_TYPE>(imagetype); }
        int PortalIndex() const { return portalIndex; }
        std::string ToText() const;
    };

    // An empty or malformed text is reported and reads as the defaults.
    static Info ConvertToPanelInfo(const std::string& text);

    // The info of the cell's conveyor layer; none without a layer or without an info.
    static const Info* GetInfo(const Board* bd);
    static TYPE GetType(const Board* bd);
    // The neighbour on the entry side; none for a BEGIN cell.
    static Board* GetPrev(const Board* bd);
    // The neighbour on the exit side; none for an END cell.
    static Board* GetNext(const Board* bd);
    static Board* GetNeighbor(const Board* bd, DIRECTION side);
    // One cell size from the cell's world position toward the side, z kept.
    static engine::Vector3 GetNeighborPosition(const Board* bd, DIRECTION side);
    static engine::Vector3 GetInPosition(const Board* bd);
    static engine::Vector3 GetOutPosition(const Board* bd);

  private:
    // Reports a cell without a belt; true when there is one.
    static bool Check(const Board* bd);
};
