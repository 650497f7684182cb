#pragma once
// Press feedback of a UI button: its click sound on the press and a slight shrink while it is
// held, undone while the pointer is off the button and again on release.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

class ButtonCommon : public engine::Component {
  public:
    enum class ButtonType : int { DEFAULT = 0, SELECT = 1, ITEM = 2 };

    static constexpr float kPressedScale = 0.94f;
    static constexpr float kScaleTime = 0.2f;

    ButtonType buttonType = ButtonType::DEFAULT;
    // The transform that shrinks; the component's own when unset.
    engine::Ref<engine::GameObject> selectForm;
    engine::Ref<engine::GameObject> button;
    std::string soundFilename;
    bool isClicked = false;

    // The clip each type sounds.
    static std::string SoundOf(ButtonType type);

    void Awake() override { isClicked = false; }
    void Start() override;

    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    void OnPointerEnter(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;
    uint32_t pointerHooks() const override;

    // The scale feedback alone.
    void PointerDown();
    void PointerUp();

    std::string TypeName() const override { return "ButtonCommon"; }

  private:
    engine::Transform& Form();
};
