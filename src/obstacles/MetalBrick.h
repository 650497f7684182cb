#pragma once
// The metal brick's view: a hit throws sparks over the cell.
#include <string>

#include "board/Panel.h"

class MetalBrick : public Panel {
  public:
    float ShowHitEffect(BoardPanel* bp, int matchColor) override;
    std::string TypeName() const override { return "MetalBrick"; }
};
