#pragma once
// The plain floor tile laid under panels whose rule object asks for one.
#include <string>

#include "board/Panel.h"
#include "engine/render/SpriteRenderer.h"
#include "modules/tools/Point.h"

class DefaultPanel : public Panel {
  public:
    engine::SpriteRenderer* spriteRenderer = nullptr;

    void Init() override;
    // White at alpha 0.85, behind everything else on the board; the point is not used.
    void UpdatePanel(Point pt);

    std::string TypeName() const override { return "DefaultPanel"; }
};
