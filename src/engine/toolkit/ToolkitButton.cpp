/*
 * Drives a button from pointer events: a press or release swaps the sprite by name and then raises
 * its event. The state names are resolved to ids through the sprite's collection when they are
 * set, while showing a sprite uses the name alone. The static hit tests find buttons by casting a
 * ray against colliders.
 */
#include "engine/toolkit/ToolkitButton.h"

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"

namespace engine {

ToolkitSprite* ToolkitButton::sprite() const {
    if (ToolkitSprite* s = targetSprite.get_if()) return s;
    return GetComponent<ToolkitSprite>();
}

// Gives -1 without a sprite or a name. The id belongs to the collection in use at this moment;
// changing the target sprite later does not look it up again.
int ToolkitButton::LookUp(const std::string& name) const {
    ToolkitSprite* s = sprite();
    if (!s || name.empty()) return -1;
    return SpriteCollection::Get(s->collection()).GetSpriteIdByName(name);
}

void ToolkitButton::SetButtonDownSprite(std::string name) {
    buttonDownSprite_ = std::move(name);
    // Reads the member, since the parameter has been moved from.
    buttonDownSpriteId_ = LookUp(buttonDownSprite_);
}
void ToolkitButton::SetButtonUpSprite(std::string name) {
    buttonUpSprite_ = std::move(name);
    buttonUpSpriteId_ = LookUp(buttonUpSprite_);
}
void ToolkitButton::SetButtonPressedSprite(std::string name) {
    buttonPressedSprite_ = std::move(name);
    buttonPressedSpriteId_ = LookUp(buttonPressedSprite_);
}

void ToolkitButton::SetSpriteName(const std::string& name) {
    Show(name);
    SetButtonDownSprite(name);
    SetButtonUpSprite(name);
    SetButtonPressedSprite(name);
}

void ToolkitButton::Show(const std::string& name) const {
    // An empty name means no sprite for that state, so the current one stays.
    if (name.empty()) return;
    if (ToolkitSprite* s = sprite()) s->SetSprite(name);
}

void ToolkitButton::OnPointerDown(const PointerEventData&) {
    // Set before the event is raised, so handlers already see pressed() as true.
    pressed_ = true;
    Show(buttonDownSprite_);
    ButtonDownEvent.Raise(*this);
}

void ToolkitButton::OnPointerUp(const PointerEventData&) {
    // A release without a press on this button neither changes the sprite nor raises the event.
    if (!pressed_) return;
    pressed_ = false;
    Show(buttonUpSprite_);
    ButtonUpEvent.Raise(*this);
}

void ToolkitButton::OnPointerClick(const PointerEventData&) {
    ButtonPressedEvent.Raise(*this);
}

std::vector<ToolkitButton*> ToolkitButton::HitTestAll(const Ray& ray) {
    std::vector<ToolkitButton*> out;
    for (const RaycastHit& hit : Physics::RaycastAll(ray))
        if (auto* b = hit.collider->GetComponent<ToolkitButton>()) out.push_back(b);
    return out;
}

std::vector<ToolkitButton*> ToolkitButton::HitTestAll(const Camera& camera, Vector2 screenPosition) {
    return HitTestAll(camera.ScreenPointToRay(screenPosition));
}

ToolkitButton* ToolkitButton::HitTest(const Ray& ray) {
    RaycastHit hit;
    if (!Physics::Raycast(ray, &hit)) return nullptr;
    // Only the first hit counts: a nearer collider without a button hides one behind it, which
    // HitTestAll would still list.
    return hit.collider->GetComponent<ToolkitButton>();
}

ToolkitButton* ToolkitButton::HitTest(const Camera& camera, Vector2 screenPosition) {
    return HitTest(camera.ScreenPointToRay(screenPosition));
}

}  // namespace engine
