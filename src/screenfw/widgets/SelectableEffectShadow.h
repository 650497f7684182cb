#pragma once
// Gives a UI button a pressed look: while the pointer is pressed on the control and over it, every
// shadow under the control's target graphic shrinks its offset toward zero; on release or exit it
// grows back. The speed follows the control's colour fade duration. A shadow whose offset is zero
// has nowhere to go and never moves; a fade of 0 jumps to the end.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"

class SelectableEffectShadow : public engine::Component {
  public:
    bool hovered = false;
    bool pressed = false;
    std::vector<engine::Ref<engine::Shadow>> upTweens;
    std::vector<engine::Ref<engine::Shadow>> downTweens;
    std::map<const engine::Shadow*, engine::Vector2> baseDistances;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;
    uint32_t pointerHooks() const override {
        using namespace engine::PointerHook;
        return Enter | Exit | Down | Up;
    }

    // Looked up on first use and kept.
    engine::Selectable* selectableTarget();
    const std::vector<engine::Ref<engine::Shadow>>& shadows();

  private:
    void StartDown();
    void StartUp();
    engine::Routine DownTween(engine::Ref<engine::Shadow> shadow);
    engine::Routine UpTween(engine::Ref<engine::Shadow> shadow);
    float FadeDuration();
    bool PressedAndHovered() const { return pressed && hovered; }

    engine::Ref<engine::Selectable> selectable_;
    std::vector<engine::Ref<engine::Shadow>> shadows_;
    bool shadowsFound_ = false;
};
