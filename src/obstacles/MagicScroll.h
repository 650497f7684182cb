#pragma once
// The scroll's view: the part image turned along the chain. The boosters' mark (isHit) and
// isScrolled are cleared on every player move and when the view is handed out.
#include <any>
#include <array>
#include <string>

#include "board/Panel.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

class MagicScroll : public Panel {
  public:
    engine::Ref<engine::SpriteRenderer> scroll;
    // The part images: 0 the end part, 1 a middle part, 2 the begin part.
    std::array<std::string, 3> sprites{"magicscroll_end", "magicscroll_middle", "magicscroll_begin"};

    void Init() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reset() override;
    // Nothing without info (the case in play); a scroll info record or its JSON text picks the part
    // image and turns it along the chain.
    void UpdatePanel(const std::any& info) override;

    bool IsHit() const { return isHit; }
    void IsHit(bool value) { isHit = value; }
    bool IsScrolled() const { return isScrolled; }
    void IsScrolled(bool value) { isScrolled = value; }

    std::string TypeName() const override { return "MagicScroll"; }

  private:
    bool isHit = false;
    bool isScrolled = false;
    engine::Subscription moveSubscription;
};
