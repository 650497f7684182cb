#pragma once
// A coloured icing: splashed only by runs of its own colour (the match step's rule), worn by every
// power; its removal counts toward ELIMINATE_COLORICING with a flown goal item.
#include <string>

#include "obstacles/SolidPanel.h"

class ColorIcingPanel : public SolidPanel {
  public:
    static constexpr const char* kMission = "ELIMINATE_COLORICING";
    void OnHit(BoardPanel* bp) override;
    void OnPanelDestroy(BoardPanel* bp) override;
    std::string TypeName() const override { return "ColorIcingPanel"; }
};
