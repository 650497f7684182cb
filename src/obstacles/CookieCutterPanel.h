#pragma once
// Two panels the end-of-turn steps drive. The cookie cutter is a solid one-cell panel of one colour
// that, once a level, cuts the normal piece of its colour above it and leaves a line piece of that
// colour on its own cell. The colour changer is a floor under pieces that recolours them after each
// player move. Hits never wear either.
#include <string>
#include <vector>

#include "board/ClosedPanel.h"
#include "board/OpenPanel.h"
#include "board/Panel.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

class CookieCutterPanel : public ClosedPanel {
  public:
    std::string TypeName() const override { return "CookieCutterPanel"; }
};

class ColorChangerPanel : public OpenPanel {
  public:
    std::string TypeName() const override { return "ColorChangerPanel"; }
};

// The cutter's view: one child per colour, the child of the cutter's colour shown.
class CookieCutter : public Panel {
  public:
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;

    void Init() override;
    void ChangePanelInfo(int colorIndex, int durability) override;
    // The cut: the line piece appears at once, and the panel's destroy waits 0.1 s.
    float ShowHitEffect(BoardPanel* bp, int matchColor) override;
    // Puts a line piece of matchColor on the cutter's cell: vertical 7 times in 10.
    void PerformPower(BoardPanel* bp, int matchColor);

    std::string TypeName() const override { return "CookieCutter"; }
};
