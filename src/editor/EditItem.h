#pragma once
// A simple palette toggle with a panel of sub-choices: a secondary click switches it on and opens
// or closes the panel, a primary click closes the panel, a sub-choice takes its picture.
#include <vector>

#include "editor/LEItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Toggle;
}  // namespace engine

class EditItem : public engine::Component {
  public:
    engine::Ref<engine::GameObject> subPanel;  // may be none
    std::vector<LEImage> subImages;
    engine::Ref<engine::Toggle> toggle;  // taken when the component is created
    bool isMouseDown = false;            // not read
    float holdTime = 0;                  // not read

    void Awake() override;
    // The secondary button makes no pointer gesture, so its click is found by polling: pressed
    // and released over the item.
    void Update() override;

    // The toggle's click handler, by button (0 primary, 1 secondary).
    void OnPointerClick(int button);
    void OnPointerClick(const engine::PointerEventData& data) override { OnPointerClick(data.button); }
    uint32_t pointerHooks() const override { return engine::PointerHook::Click; }
    // Bound to the toggle's value change.
    void OnSelected();
    // Bound to the sub-choices.
    void OnSubSelected(int index);

    // The picture the toggle shows.
    const LEImage& Image() const { return image; }

    std::string TypeName() const override { return "EditItem"; }

  private:
    bool SubPanelShown() const;
    LEImage image;
    bool secondaryPressedOver = false;
};
