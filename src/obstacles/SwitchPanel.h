#pragma once
// Switch cells: carousels of cells that pass their pieces one position on after every move. The
// floor names its group and its position in the group's order; hits never destroy it.
#include <string>
#include <vector>

#include "board/Panel.h"
#include "board/PanelDefinition.h"
#include "engine/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

class SwitchPanel : public PanelDefinition {
  public:
    struct Info {
        int GroupIndex = 0;  // "gi"
        int Index = 0;       // "i"
        std::string ToText() const;
    };

    bool IsSolid(BoardPanel*) override { return false; }
    bool IsFallable(BoardPanel*) override { return true; }
    bool IsFillable(BoardPanel*) override { return true; }
    bool IsMatchable(BoardPanel*) override { return true; }
    bool IsStealable(BoardPanel*) override { return true; }
    bool IsSwitchable(BoardPanel*) override { return true; }
    bool IsDestroyable(BoardPanel*) override { return false; }
    bool IsSplashHitable(BoardPanel*) override { return false; }
    bool IsDestroyablePiece(BoardPanel*) override { return true; }
    // An entry without settings is reported and reads as group 0, position 0.
    std::any ConvertToPanelInfo(const std::string& data) override;

    static int GetGroupIndex(const BoardPanel* bp);
    static int GetIndex(const BoardPanel* bp);

    std::string TypeName() const override { return "SwitchPanel"; }
};

// The view of a switch cell: one child a colour index, the panel's own shown.
class Switch : public Panel {
  public:
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;

    void Init() override;
    void ChangePanelInfo(int colorIndex, int durability) override;

    std::string TypeName() const override { return "Switch"; }
};
