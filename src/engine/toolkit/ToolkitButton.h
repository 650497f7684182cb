#pragma once
// The toolkit's older button: on an object with a box collider, it shows its down sprite and
// raises ButtonDownEvent on a press, shows its up sprite and raises ButtonUpEvent on the release,
// and raises ButtonPressedEvent on a click (press and release on it). The state sprites are names
// in the button sprite's collection, with their ids looked up when set.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/input/Physics.h"
#include "engine/render/ToolkitSprite.h"

namespace engine {

class ToolkitButton : public Component {
  public:
    // None: the toolkit sprite on the button's own object.
    Ref<ToolkitSprite> targetSprite;

    Event<ToolkitButton&> ButtonDownEvent;
    Event<ToolkitButton&> ButtonUpEvent;
    Event<ToolkitButton&> ButtonPressedEvent;

    ToolkitSprite* sprite() const;

    const std::string& ButtonDownSprite() const { return buttonDownSprite_; }
    const std::string& ButtonUpSprite() const { return buttonUpSprite_; }
    const std::string& ButtonPressedSprite() const { return buttonPressedSprite_; }
    void SetButtonDownSprite(std::string name);
    void SetButtonUpSprite(std::string name);
    void SetButtonPressedSprite(std::string name);
    int buttonDownSpriteId() const { return buttonDownSpriteId_; }
    int buttonUpSpriteId() const { return buttonUpSpriteId_; }
    int buttonPressedSpriteId() const { return buttonPressedSpriteId_; }
    // Shows that sprite and makes it every state's sprite.
    void SetSpriteName(const std::string& name);

    bool pressed() const { return pressed_; }

    // The button of the object whose collider the ray meets first, or none; every button along the
    // ray, nearest first, hits without a button skipped.
    static ToolkitButton* HitTest(const Camera& camera, Vector2 screenPosition);
    static ToolkitButton* HitTest(const Ray& ray);
    static std::vector<ToolkitButton*> HitTestAll(const Camera& camera, Vector2 screenPosition);
    static std::vector<ToolkitButton*> HitTestAll(const Ray& ray);

    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override;

  private:
    int LookUp(const std::string& name) const;
    void Show(const std::string& name) const;

    std::string buttonDownSprite_, buttonUpSprite_, buttonPressedSprite_;
    int buttonDownSpriteId_ = -1, buttonUpSpriteId_ = -1, buttonPressedSpriteId_ = -1;
    bool pressed_ = false;
};

}  // namespace engine
