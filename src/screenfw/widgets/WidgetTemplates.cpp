/*
 * Builds small widget object trees in code and offers them under template names. Each factory
 * creates a root under the given parent, adds its components and children, and returns the root.
 * Register ties the factories to their names, and PlaceShowcase instantiates them by name and
 * adjusts the results. ChainPopGrid also instantiates another template by name, so registration
 * has to come before any instantiation.
 */
#include "screenfw/widgets/WidgetTemplates.h"

#include <string>

#include "engine/core/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/render/ToolkitSprite.h"
#include "engine/toolkit/SlicedSprite.h"
#include "engine/toolkit/ToolkitButton.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "engine/toolkit/ToolkitUIItem.h"
#include "screenfw/director/ChainPopBuilder.h"
#include "screenfw/director/MessageBlock.h"
#include "screenfw/director/PuddingAnimation.h"
#include "screenfw/spritekit/SpriteExpand.h"
#include "screenfw/spritekit/SpriteProgress.h"
#include "screenfw/widgets/ColorButton.h"

using engine::GameObject;
using engine::Ref;
using engine::Transform;

namespace {

// Shared by all sprites and labels here, so their sortingOrder values can be compared across
// widgets.
constexpr const char* kLayer = "UI";

engine::ToolkitSprite* Sprite(GameObject& o, const char* name, int order = 0) {
    auto* s = o.AddComponent<engine::ToolkitSprite>();
    s->SetSprite(name);
    s->sortingLayerName = kLayer;
    s->sortingOrder = order;
    return s;
}

// The small negative z puts the text just in front of its parent for a camera on the negative z
// side, as in the showcase; the order should also be above the parent's.
engine::TextMesh* Label(GameObject& parent, const std::string& text, float size, int order) {
    auto go = GameObject::Create("Label", &parent);
    go->transform().SetLocalPosition({0, 0, -0.01f});
    auto* t = go->AddComponent<engine::TextMesh>();
    t->text = text;
    t->fontSize = size;
    t->sortingLayerName = kLayer;
    t->sortingOrder = order;
    return t;
}

// Orders 50 to 52 stack plane, circle and message in that sequence, and above the other widgets
// here, which stay at 3 or below. The block receives references to its three parts, so renaming
// the children does not break it, but a new part must be wired here.
Ref<GameObject> MessageBlockTemplate(Transform* parent) {
    auto go = GameObject::Create("MessageBlock", parent);
    auto plane = GameObject::Create("plane", go.get());
    auto* p = Sprite(*plane, "widget_white", 50);
    p->SetColor(engine::Color::black);
    auto circle = GameObject::Create("circle", go.get());
    circle->transform().SetLocalPosition({0, 0.02f, -0.1f});
    Sprite(*circle, "widget_circle", 51)->SetScale(0.15f);
    auto message = GameObject::Create("message", go.get());
    message->transform().SetLocalPosition({0, 0, -0.1f});
    auto* text = message->AddComponent<engine::TextMesh>();
    text->fontSize = 2.2f;
    text->sortingLayerName = kLayer;
    text->sortingOrder = 52;
    auto* block = go->AddComponent<OrvModule::SceneDirector::MessageBlock>();
    block->circle = Ref<GameObject>(circle.get());
    block->message = Ref<GameObject>(message.get());
    block->plane = Ref<GameObject>(plane.get());
    return go;
}

// 2.5 middle tiles of a 100 px panel with 20 px borders: 190 px across, one tile up.
Ref<GameObject> TileSlicedPanel(Transform* parent) {
    auto go = GameObject::Create("TileSlicedPanel", parent);
    auto* s = go->AddComponent<engine::SlicedSprite>();
    s->sortingLayerName = kLayer;
    s->SetSprite("widget_panel");
    s->SetBorder(0.2f, 0.2f, 0.2f, 0.2f);
    s->SetAnchor(engine::SpriteAnchor::MiddleCenter);
    // Across, 190 less two 20 px borders leaves 150, or 2.5 tiles of 60 px; up, 100 less 40 leaves
    // exactly one.
    s->SetDimensions({190, 100});
    s->SetIsTiled(true);
    return go;
}

// The scale and the sprite are in place before SpriteExpand is added, so it can read them as soon
// as it starts.
Ref<GameObject> SpriteExpandTemplate(Transform* parent) {
    auto go = GameObject::Create("SpriteExpand", parent);
    go->transform().SetLocalScale({2, 2, 1});
    Sprite(*go, "widget_panel");
    go->AddComponent<SpriteExpand>();
    return go;
}

// SpriteProgress sits on the Fill child, not on the root, so callers must search the children to
// set its value, as PlaceShowcase does.
Ref<GameObject> ProgressBar(Transform* parent) {
    auto go = GameObject::Create("ProgressBar", parent);
    Sprite(*go, "widget_bar_back", 0);
    auto fill = GameObject::Create("Fill", go.get());
    fill->transform().SetLocalPosition({0, 0, -0.01f});
    Sprite(*fill, "widget_bar", 1);
    fill->AddComponent<SpriteProgress>();
    return go;
}

// The label starts empty and is for the caller to fill, as ChainPopGrid does. The collider's size
// is set by hand and does not follow a change of sprite.
Ref<GameObject> ToolkitButtonTemplate(Transform* parent) {
    auto go = GameObject::Create("Button", parent);
    Sprite(*go, "widget_button", 2);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {1.2f, 0.72f, 0};
    go->AddComponent<engine::ToolkitButton>();
    go->AddComponent<engine::ToolkitUIItem>();
    Label(*go, "", 0.32f, 3);
    return go;
}

Ref<GameObject> ChainPopGrid(Transform* parent) {
    auto go = GameObject::Create("ChainPopGrid", parent);
    go->SetActive(false);  // the builder collects its items when it wakes
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            // Goes through the registry, so a missing template yields nothing; that cell is then
            // left blank while the other buttons keep their numbers and places.
            Ref<GameObject> b = engine::Templates::Instantiate("widgets/ToolkitButton", &go->transform());
            if (!b) continue;
            b->SetName("Button" + std::to_string(1 + c + 4 * r));
            // Columns run from -2.1 to 2.1 and rows from 0.9 to -0.9, centring the grid on its
            // root. Steps of 1.4 and 0.9 leave gaps of 0.2 and 0.18 between the 1.2 by 0.72 button
            // colliders. The last cell, r = 2 and c = 3, is number 1 + 3 + 8 = 12.
            b->transform().SetLocalPosition({-2.1f + 1.4f * static_cast<float>(c), 0.9f - 0.9f * static_cast<float>(r), 0});
            if (auto* t = b->GetComponentInChildren<engine::TextMesh>(true)) t->text = std::to_string(1 + c + 4 * r);
        }
    go->AddComponent<OrvModule::SceneDirector::ChainPopBuilder>();
    go->SetActive(true);
    return go;
}

// The text is only a default; PlaceShowcase replaces it with its own title.
Ref<GameObject> PuddingTitle(Transform* parent) {
    auto go = GameObject::Create("PuddingTitle", parent);
    auto* t = go->AddComponent<engine::TextMesh>();
    t->text = "Widgets";
    t->fontSize = 0.7f;
    t->sortingLayerName = kLayer;
    go->AddComponent<OrvModule::SceneDirector::PuddingAnimation>();
    return go;
}

// A wide button drawn sliced, so its rounded ends keep their shape.
Ref<GameObject> ColorButtonTemplate(Transform* parent) {
    auto go = GameObject::Create("ColorButton", parent);
    // Kept inactive until the ColorButton has its button, target and colours, so nothing wakes
    // with half of its fields set.
    go->SetActive(false);
    auto* s = go->AddComponent<engine::SlicedSprite>();
    s->sortingLayerName = kLayer;
    s->sortingOrder = 2;
    s->SetSprite("widget_button");
    s->SetBorder(0.3f, 0.3f, 0.3f, 0.3f);
    s->SetAnchor(engine::SpriteAnchor::MiddleCenter);
    // Unlike the collider in ToolkitButtonTemplate, this one gets no explicit size; it is attached
    // before SetDimensions, so that call already finds it on the object.
    go->AddComponent<engine::BoxCollider>();
    s->SetDimensions({288, 72});
    auto* button = go->AddComponent<engine::ToolkitButton>();
    Label(*go, "Hold me", 0.32f, 3);
    auto* cb = go->AddComponent<ColorButton>();
    cb->button = Ref<engine::ToolkitButton>(button);
    // The button is its own target, so it is this object's colour that the ColorButton works on.
    cb->targetObject = Ref<GameObject>(go.get());
    cb->downColor = {1, 0.6f, 0.2f, 1};
    cb->upColorOriginal = true;
    go->SetActive(true);
    return go;
}

}  // namespace

// One name stands for the whole set, since all eight are registered together. A new template
// belongs below the test, and registering "widgets/MessageBlock" elsewhere first would keep the
// other seven out.
void WidgetTemplates::Register() {
    if (engine::Templates::Has("widgets/MessageBlock")) return;
    engine::Templates::Register("widgets/MessageBlock", MessageBlockTemplate);
    engine::Templates::Register("widgets/TileSlicedPanel", TileSlicedPanel);
    engine::Templates::Register("widgets/SpriteExpand", SpriteExpandTemplate);
    engine::Templates::Register("widgets/ProgressBar", ProgressBar);
    engine::Templates::Register("widgets/ToolkitButton", ToolkitButtonTemplate);
    engine::Templates::Register("widgets/ChainPopGrid", ChainPopGrid);
    engine::Templates::Register("widgets/PuddingTitle", PuddingTitle);
    engine::Templates::Register("widgets/ColorButton", ColorButtonTemplate);
}

// The camera stands at z = -10, facing widgets laid out around z = 0. The scale mode is set before
// UpdateCameraMatrices so that the first matrices already use it.
void WidgetTemplates::BuildShowcase() {
    Register();
    auto camObj = GameObject::Create("Main Camera");
    camObj->transform().SetPosition({0, 0, -10});
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->backgroundColor = {0.12f, 0.13f, 0.2f, 1};
    auto* kit = camObj->AddComponent<engine::ToolkitCamera>();
    kit->resolutionOverride.autoScaleMode = engine::ToolkitCamera::AutoScaleMode::FitWidth;
    kit->UpdateCameraMatrices();

    PlaceShowcase(nullptr, "Widgets");
}

// Registers first, so it also works in a scene that never called BuildShowcase. A template that
// cannot be instantiated is skipped and the rest are still placed.
void WidgetTemplates::PlaceShowcase(Transform* parent, const std::string& title) {
    Register();
    // Positions are local, so the whole layout moves and scales with the parent; without one they
    // are scene positions.
    auto at = [parent](const char* name, engine::Vector3 p) {
        Ref<GameObject> o = engine::Templates::Instantiate(name, parent);
        if (o) o->transform().SetLocalPosition(p);
        return o;
    };
    if (auto t = at("widgets/PuddingTitle", {0, 4.1f, 0}))
        if (auto* text = t->GetComponent<engine::TextMesh>()) text->text = title;
    if (auto panel = at("widgets/TileSlicedPanel", {-1.5f, 2.6f, 0})) panel->transform().SetLocalScale(1.4f);
    at("widgets/SpriteExpand", {1.7f, 2.6f, 0});
    const float values[3] = {0, 5, 10};
    // The bars stand at y = 1.1, 0.55 and 0, each showing a different value.
    for (int i = 0; i < 3; ++i)
        if (auto bar = at("widgets/ProgressBar", {0, 1.1f - 0.55f * static_cast<float>(i), 0}))
            if (auto* p = bar->GetComponentInChildren<SpriteProgress>(true)) p->value = values[i];
    // At y = -1.6 the grid's rows fall at -0.7, -1.6 and -2.5, between the lowest bar at 0 and the
    // colour button at -3.9. Changing the row step in ChainPopGrid means checking these offsets
    // too.
    at("widgets/ChainPopGrid", {0, -1.6f, 0});
    at("widgets/ColorButton", {0, -3.9f, 0});
}
