#pragma once
// The snow panel's view: child i shows the snow with durability i, one at a time.
#include <string>
#include <vector>

#include "board/Panel.h"
#include "engine/render/SpriteRenderer.h"

class Snow : public Panel {
  public:
    static constexpr const char* kGoalKey = "ELIMINATE_MAGICBOOK";
    static constexpr int kGoalScore = 20;
    static constexpr int kSortingOrder = 3;

    std::vector<engine::SpriteRenderer*> sprites;

    void Init() override;
    void ChangePanelInfo(int colorIndex, int durability) override;
    // The last layer counts the goal; no wait either way.
    float ShowHitEffect(BoardPanel* bp, int matchColor) override;

    std::string TypeName() const override { return "Snow"; }
};
