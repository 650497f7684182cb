#pragma once
// An on/off selectable: a click flips isOn (a toggle in a group that forbids switching all off
// stays on), its graphic (the check mark) shows while on, and onValueChanged runs with the new
// value. SetIsOnWithoutNotify changes the value and the graphic but tells nobody.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable {
  public:
    Ref<Graphic> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_.get_if(); }
    void SetGroup(ToggleGroup* group);

    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData& d) override;
    uint32_t pointerHooks() const override { return Selectable::pointerHooks() | PointerHook::Click; }

  private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    Ref<ToggleGroup> group_;
};

// Keeps at most one of its toggles on; unless allowSwitchOff, switching the one on off is refused.
class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    bool AnyTogglesOn() const;
    Toggle* ActiveToggle() const;
    void SetAllTogglesOff(bool notify = true);

    // A member was switched on: the others go off (each notified).
    void NotifyToggleOn(Toggle* toggle, bool notify);

  private:
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
