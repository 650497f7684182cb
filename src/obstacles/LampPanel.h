#pragma once
// A lamp: a hit lights it; once every lamp on the board is lit they all break together (the panel
// layer's lamp rule). An entry of strength 2 starts lit, one of strength 1 dark.
#include <string>

#include "obstacles/SolidPanel.h"

class LampPanel : public SolidPanel {
  public:
    void OnPanelCreate(BoardPanel* bp) override;
    void OnHit(BoardPanel* bp) override;
    // The view's animator shows "on" or "off" by the layer's lamp flag.
    void DrawLamp(BoardPanel* bp);
    std::string TypeName() const override { return "LampPanel"; }
};
