/*
 * Finds the canvas that decides sorting and scale for another, and fits a screen-space canvas to
 * the main camera. The lookups walk up the parents each time they are asked, so nothing needs
 * refreshing when the hierarchy changes. DriveScreenSpace leaves the scale it settled on in
 * lastScale_, and scaleFactor reads it from the root, so nested canvases report the root's value.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Canvas::Awake() {
    gameObject().GetOrAddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    Engine::Get().System<UiSystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    // Does nothing when the engine or the UI system is already gone, as can happen at teardown.
    if (Engine::Exists())
        if (auto* ui = Engine::Get().FindSystem<UiSystem>()) ui->RemoveCanvas(this);
}

RectTransform& Canvas::rectTransform() const {
    return *gameObject().GetOrAddComponent<RectTransform>();
}

bool Canvas::isRootCanvas() const {
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (o->GetRole<Canvas>(ComponentRole::Canvas)) return false;
    return true;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    // Overwrites the result at every canvas on the way up, so the outermost one wins.
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetRole<Canvas>(ComponentRole::Canvas)) root = c;
    return root;
}

// Climbs one canvas at a time until one overrides sorting or none is above. With A over B over C
// and only B overriding, C answers B, while A and B answer themselves.
const Canvas* Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        const GameObject* p = c->gameObject().parent();
        Canvas* above = nullptr;
        for (const GameObject* o = p; o && !above; o = o->parent()) above = o->GetRole<Canvas>(ComponentRole::Canvas);
        if (!above) break;
        c = above;
    }
    return c;
}

float Canvas::scaleFactor() const {
    const Canvas* root = this;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetRole<Canvas>(ComponentRole::Canvas)) root = c;
    // This is the value from the root's last DriveScreenSpace, and 1 until that has run.
    return root->lastScale_;
}

int Canvas::sortingLayerValue() const {
    const Canvas* root = this;
    for (const GameObject* o = gameObject().parent(); o; o = o->parent())
        if (auto* c = o->GetRole<Canvas>(ComponentRole::Canvas)) root = c;
    // The root's render mode decides whether this is an overlay, but the layer name is the
    // canvas's own.
    return root->renderMode == RenderMode::ScreenSpaceOverlay ? kOverlayLayer : SortingLayer::Index(sortingLayerName);
}

void Canvas::ForceUpdateCanvases() {
    if (Engine::Exists()) Engine::Get().System<UiSystem>().Layout();
}

void Canvas::DriveScreenSpace() {
    Camera* camera = Camera::main();
    if (!camera) return;
    int w = camera->pixelWidth(), h = camera->pixelHeight();
    auto* scaler = gameObject().GetComponent<CanvasScaler>();
    float scale = scaler && scaler->enabled() ? scaler->Scale(w, h) : 1.f;
    // The scale is a divisor below, so zero or a negative value is replaced by the last good one.
    if (scale <= 0) scale = lastScale_;
    lastScale_ = scale;
    RectTransform& rt = rectTransform();
    if (w > 0 && h > 0) rt.sizeDelta = {static_cast<float>(w) / scale, static_cast<float>(h) / scale};
    rt.pivot = {0.5f, 0.5f};
    rt.anchorMin = rt.anchorMax = {0.5f, 0.5f};
    rt.anchoredPosition = {0, 0};
    // World units per pixel times pixels per canvas unit. A view 10 units high on 1280 pixels at
    // scale 2 gives 0.015625; the rect is then 640 units high, and 640 * 0.015625 fills the 10
    // again.
    float worldPerUnit = h > 0 ? camera->worldHeight() / static_cast<float>(h) * scale : 0;
    // Without a usable size the transform keeps its earlier position and scale, though the anchors
    // and pivot above have been set.
    if (worldPerUnit <= 0) return;
    Vector3 eye = camera->transform().position();
    Transform& t = transform();
    t.SetPosition({eye.x, eye.y, eye.z + planeDistance});
    t.SetLocalEulerAngles({0, 0, 0});
    Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::One();
    // Dividing by the parent's scale cancels it, so the canvas ends up at worldPerUnit in the
    // world. A zero axis is left undivided to avoid an infinite scale.
    auto over = [](float v, float by) { return by != 0 ? v / by : v; };
    t.SetLocalScale({over(worldPerUnit, parentScale.x), over(worldPerUnit, parentScale.y), 1});
}

}  // namespace engine
