/*
 * Keeps a toggle's value, its graphic and its group's rule in step. The setters and clicks go
 * through Set, which first applies the group's rule about the last one on, then stores the value,
 * shows it and tells the group and the listeners. The group, a friend, writes its members' isOn_
 * directly when another toggle comes on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

// The graphic is often set after the toggle is made: show the value it has by the first frame.
void Toggle::Start() {
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (auto* g = group_.get_if()) g->Unregister(this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    // The toggle leaves its old group first, so it is never listed in two; a null group just
    // leaves it without one.
    if (auto* old = group_.get_if()) old->Unregister(this);
    group_ = group;
    if (group) {
        group->Register(this);
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    ToggleGroup* g = group_.get_if();
    // The last one on in a group that must keep one stays on.
    if (!on && isOn_ && g && !g->allowSwitchOff && g->ActiveToggle() == this) on = true;
    if (on == isOn_) return;
    isOn_ = on;
    ShowGraphic();
    // The group switches the others off before this toggle's own listeners run.
    if (on && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (auto* g = graphic.get_if()) g->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData& d) {
    if (d.button != 0 || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

void ToggleGroup::Register(Toggle* toggle) {
    // Taken out first, so a toggle is listed once; registering again moves it to the end.
    Unregister(toggle);
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.get_if() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    return ActiveToggle() != nullptr;
}

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& t : toggles_)
        if (Toggle* toggle = t.get_if(); toggle && toggle->isOn()) return toggle;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Lifted for the loop, or Set would refuse to switch off the last one on.
    allowSwitchOff = true;
    for (auto& t : std::vector<Ref<Toggle>>(toggles_))
        if (Toggle* toggle = t.get_if()) toggle->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    for (auto& t : std::vector<Ref<Toggle>>(toggles_)) {
        Toggle* toggle = t.get_if();
        if (!toggle || toggle == on || !toggle->isOn()) continue;
        // Written directly because Set could refuse: if this toggle is listed before the new one,
        // ActiveToggle still returns it.
        toggle->isOn_ = false;
        toggle->ShowGraphic();
        if (notify) toggle->onValueChanged.Invoke(false);
    }
}

}  // namespace engine
