#pragma once
// Snow: a solid panel of one to five layers without a piece, one layer off per hit. Its view counts
// the ELIMINATE_MAGICBOOK goal on the hit that takes the last layer.
#include <string>

#include "obstacles/SolidLayerPanel.h"

class SnowPanel : public SolidLayerPanel {
  public:
    void OnHit(BoardPanel* bp) override;
    void OnPanelDestroy(BoardPanel*) override {}

    std::string TypeName() const override { return "SnowPanel"; }
};
