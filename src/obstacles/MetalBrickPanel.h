#pragma once
// A metal brick: a neighbouring run's splash does not reach it, only powers do; its removal counts
// toward ELIMINATE_METALBRICK without a flight.
#include <string>

#include "obstacles/SolidPanel.h"

class MetalBrickPanel : public SolidPanel {
  public:
    static constexpr const char* kMission = "ELIMINATE_METALBRICK";
    bool IsSplashHitable(BoardPanel*) override { return false; }
    void OnHit(BoardPanel* bp) override;
    void OnPanelDestroy(BoardPanel* bp) override;
    std::string TypeName() const override { return "MetalBrickPanel"; }
};
