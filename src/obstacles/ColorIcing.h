#pragma once
// The icing's view: one child per colour, the child of the icing's colour shown over the pieces.
#include <string>
#include <vector>

#include "board/Panel.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"

class ColorIcing : public Panel {
  public:
    std::vector<engine::Ref<engine::SpriteRenderer>> sprites;

    void Init() override;
    void ChangePanelInfo(int colorIndex, int durability) override;
    float ShowHitEffect(BoardPanel* bp, int matchColor) override;
    std::string TypeName() const override { return "ColorIcing"; }
};
