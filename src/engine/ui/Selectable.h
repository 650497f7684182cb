#pragma once
// Base of the widgets a pointer works: interactable (and every canvas group above it), and a
// colour tint per state cross-faded onto its target graphic in unscaled time.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

class Selectable : public Component {
  public:
    enum class Transition { None, ColorTint };
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Its own flag, its canvas groups' and its being enabled on an active object.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;

    void OnPointerEnter(const PointerEventData&) override;
    void OnPointerExit(const PointerEventData&) override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    uint32_t pointerHooks() const override { return PointerHook::Enter | PointerHook::Exit | PointerHook::Down | PointerHook::Up; }

  protected:
    // Overridable: how a state shows (the tint by default).
    virtual void DoStateTransition(SelectionState state, bool instant);
    void Refresh(bool instant);

  private:
    bool hovered_ = false;
    bool pressed_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool shownOnce_ = false;
};

}  // namespace engine
