#pragma once
// A magic scroll: a chain of solid cells drawn as a begin part, middle parts and an end part. In
// play it holds no piece, takes no damage and never changes, so a hit on it completes at once.
#include <any>
#include <string>

#include "board/ClosedPanel.h"

class Board;

class MagicScrollPanel : public ClosedPanel {
  public:
    enum class TYPE : int { BEGIN = 0, MIDDLE = 1, END = 2 };
    enum class DIRECTION : int { LEFT = 0, DOWN = 1, RIGHT = 2, UP = 3 };

    // One scroll cell as the level editor keeps it: {"type": 0, "Dir": 0}.
    struct Info {
        TYPE type = TYPE::BEGIN;
        DIRECTION Dir = DIRECTION::LEFT;
        // A malformed text or member is reported and keeps the default.
        static Info Parse(const std::string& text);
        std::string ToText() const;
    };

    // A splash reaching it ends at once: the scroll takes no damage.
    bool IsSplashHitable(BoardPanel*) override { return true; }

    // The neighbour of bd in that direction; none for another value or at the edge.
    static Board* GetNeighbor(Board* bd, int dir);
    // The scroll cell before bd in its chain: the neighbour opposite its direction; none when bd's
    // layer carries no scroll info or is not a scroll.
    static Board* GetPrevPanel(Board* bd);

    std::string TypeName() const override { return "MagicScrollPanel"; }
};
