/*
 * Recolours a target when a button goes down and again when it comes up. Awake subscribes to both
 * events and looks up the target's colour holders, Start records the original colour from them,
 * and each event passes one colour to ChangeColor. The button and the target have to be assigned
 * before Awake, since neither is looked up again.
 */
#include "screenfw/widgets/ColorButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/UniformRandom.h"

const std::array<engine::Color, 6> ColorButton::colors{
    engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}, engine::Color{0, 0, 1, 1},
    engine::Color{0, 1, 1, 1}, engine::Color{1, 0, 1, 1}, engine::Color{1, 0.92156863f, 0.015686275f, 1}};

void ColorButton::Awake() {
    if (engine::ToolkitButton* b = button.get_if()) {
        down_ = b->ButtonDownEvent.Subscribe([this](engine::ToolkitButton& x) { OnMsgButtonDown(x); });
        up_ = b->ButtonUpEvent.Subscribe([this](engine::ToolkitButton& x) { OnMsgButtonUp(x); });
    }
    if (engine::GameObject* t = targetObject.get_if()) {
        // A sliced sprite is a toolkit sprite too: the plain holder is the one that is not sliced.
        engine::ToolkitSprite* plain = nullptr;
        // Asking for a single ToolkitSprite could return the sliced one, so the list is searched
        // for the first that is not sliced.
        for (auto* s : t->GetComponents<engine::ToolkitSprite>())
            if (!dynamic_cast<engine::SlicedSprite*>(s)) {
                plain = s;
                break;
            }
        sprite = engine::Ref<engine::ToolkitSprite>(plain);
        slicedSprite = engine::Ref<engine::SlicedSprite>(t->GetComponent<engine::SlicedSprite>());
        textMesh = engine::Ref<engine::TextMesh>(t->GetComponent<engine::TextMesh>());
        planeRound = engine::Ref<PlaneRoundSpotObject>(t->GetComponent<PlaneRoundSpotObject>());
        planeMesh = engine::Ref<PlaneMeshObject>(t->GetComponent<PlaneMeshObject>());
    }
    // The bound 6 is the size of colors; the two have to change together.
    if (randomColor) downColor = colors[static_cast<size_t>(engine::UniformRandom::Range(0, 6))];
}

// One colour stands for the whole target. With a red sprite and a white text mesh it is white, and
// a release with upColorOriginal then turns both white.
void ColorButton::SetOriginalColor() {
    // The last holder present wins.
    if (auto* s = sprite.get_if()) originalColor = s->color();
    if (auto* s = slicedSprite.get_if()) originalColor = s->color();
    if (auto* t = textMesh.get_if()) originalColor = t->color();
    if (auto* p = planeRound.get_if()) originalColor = p->color();
    if (auto* p = planeMesh.get_if()) originalColor = p->color();
}

void ColorButton::OnMsgButtonDown(engine::ToolkitButton&) {
    // Each press draws anew and overwrites downColor, so a colour set by hand lasts only while
    // randomColor is off.
    if (randomColor) downColor = colors[static_cast<size_t>(engine::UniformRandom::Range(0, 6))];
    ChangeColor(downColor);
}

void ColorButton::OnMsgButtonUp(engine::ToolkitButton&) {
    // originalColor is what Start recorded; later colour changes on the target are not picked up
    // unless SetOriginalColor is called again.
    ChangeColor(upColorOriginal ? originalColor : upColor);
}

// Holders the target lacks are empty references and are skipped, so any mix of them works.
void ColorButton::ChangeColor(engine::Color c) {
    if (auto* s = sprite.get_if()) s->SetColor(c);
    if (auto* s = slicedSprite.get_if()) s->SetColor(c);
    if (auto* t = textMesh.get_if()) t->SetColor(c);  // a text mesh lays itself out again when drawn
    if (auto* p = planeRound.get_if()) p->SetColor(c);
    if (auto* p = planeMesh.get_if()) p->SetColor(c);
}
