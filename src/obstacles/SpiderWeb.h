#pragma once
// The web's view: one child per durability, the child of the current durability shown; each hit
// plays a tearing animation over the cell.
#include <string>
#include <vector>

#include "board/Panel.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

class SpiderWeb : public Panel {
  public:
    static constexpr const char* kTearEffect = "CurtainBlockEffect";
    static constexpr float kTearSeconds = 0.5f;

    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;

    void Init() override;
    void ChangePanelInfo(int colorIndex, int durability) override;
    float ShowHitEffect(BoardPanel* bp, int matchColor) override;
    // The tearing state for a web about to lose a layer at this durability; empty for none.
    static std::string TearState(int durability, bool curtainGoal);

    std::string TypeName() const override { return "SpiderWeb"; }
};
