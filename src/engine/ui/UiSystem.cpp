/*
 * Runs the layout pass over the enabled canvases and finds the graphics under a screen point.
 * Layout wraps the pass in two rounds of rebuild hooks; between them it climbs from each canvas to
 * its topmost rect and walks that tree through LayoutNode, parents before children. RaycastAll
 * takes no part in the pass: it filters graphics by hit test and canvas group, then sorts them in
 * reverse draw order.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingLayer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Deeper trees than this are a cycle or a mistake; the pass stops there rather than overflow.
constexpr int kMaxDepth = 256;

}  // namespace

void UiSystem::AddCanvas(Canvas* canvas) {
    // Removing first keeps one entry per canvas; adding again moves it to the end. The removal
    // also drops entries whose canvas is gone.
    RemoveCanvas(canvas);
    canvases_.emplace_back(canvas);
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
    std::erase_if(canvases_, [canvas](const Ref<Canvas>& c) { return !c || c.get_if() == canvas; });
}

void UiSystem::RegisterForRebuild(CanvasElement* element) {
    if (std::find(rebuild_.begin(), rebuild_.end(), element) == rebuild_.end()) rebuild_.push_back(element);
}

void UiSystem::UnregisterForRebuild(CanvasElement* element) {
    std::erase(rebuild_, element);
}

void UiSystem::RunRebuildHooks(CanvasUpdate phase) {
    std::vector<CanvasElement*> now = rebuild_;  // a hook may unregister itself or another
    // The list holds raw pointers, so each element is looked up again before its call: an earlier
    // hook may have unregistered it. One registered during the round waits for the next round.
    for (CanvasElement* e : now)
        if (std::find(rebuild_.begin(), rebuild_.end(), e) != rebuild_.end())
            Guard(phase == CanvasUpdate::PreLayout ? "pre-layout" : "post-layout", [&] { e->Rebuild(phase); });
}

void UiSystem::Layout() {
    if (running_) return;
    running_ = true;
    RunRebuildHooks(CanvasUpdate::PreLayout);
    std::vector<RectTransform*> roots;
    for (auto& ref : canvases_) {
        Canvas* c = ref.get_if();
        if (!c || !c->isActiveAndEnabled()) continue;
        RectTransform* top = &c->rectTransform();
        while (RectTransform* p = top->parentRect()) top = p;
        // Nested canvases climb to the same top rect, so it is listed once and its tree is laid
        // out once.
        if (std::find(roots.begin(), roots.end(), top) == roots.end()) roots.push_back(top);
    }
    for (RectTransform* root : roots) {
        if (auto* c = root->gameObject().GetComponent<Canvas>();
            c && c->enabled() && c->renderMode != RenderMode::WorldSpace)
            c->DriveScreenSpace();
        LayoutNode(*root, 0);
    }
    RunRebuildHooks(CanvasUpdate::PostLayout);
    running_ = false;
}

void UiSystem::LayoutNode(RectTransform& rect, int depth) {
    if (depth > kMaxDepth) return;
    GameObject& object = rect.gameObject();
    for (int pass = 0; pass < 2; ++pass)
        for (auto& comp : object.components()) {
            if (!(comp->roles() & ComponentRole::LayoutController) || !comp->enabled()) continue;
            auto* controller = dynamic_cast<LayoutController*>(comp.get());
            // Controllers with an order of 0 or less run in pass 0, the rest in pass 1. An order
            // of 0 gives true != true in pass 0 and runs; in pass 1 it gives true != false and is
            // skipped. Within a pass they run in component order.
            if (!controller || (controller->layoutOrder() <= 0) != (pass == 0)) continue;
            comp->SafeCall("SetLayout", [&] { controller->SetLayout(rect); });
        }
    for (auto& child : object.children()) {
        if (!child->activeInHierarchy()) continue;
        auto* rt = child->GetRole<RectTransform>(ComponentRole::RectTransform);
        if (!rt) continue;
        // The child is placed before the descent, so its own controllers work from its new rect.
        rt->ApplyLayout();
        LayoutNode(*rt, depth + 1);
    }
}

std::vector<UiSystem::Hit> UiSystem::RaycastAll(Vector2 screen) const {
    std::vector<Hit> out;
    Camera* camera = Camera::main();
    if (!camera) return out;
    Vector3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    Vector2 world{w.x, w.y};
    struct Entry {
        Graphic* graphic;
        int layer, order, unit, index;
        float depth;
    };
    std::vector<Entry> entries;
    std::unordered_map<const Object*, int> units;
    float cameraZ = camera->transform().position().z;
    int index = 0;
    for (Graphic* g : Engine::Get().FindObjectsWithRole<Graphic>(ComponentRole::Graphic)) {
        int i = index++;
        if (!g->enabled() || !g->raycastTarget) continue;
        SortingUnit u = g->sortingUnit();
        Entry e{g, g->sortingLayerValue(), g->sortingOrder, i, i, g->transform().position().z - cameraZ};
        if (u.key) {
            e.layer = u.layer;
            e.order = u.order;
            // Graphics with the same key share the index of the first one seen, which keeps a unit
            // together in the sort. If graphics 1 and 3 of 0 to 3 share a key, the units are 0, 1,
            // 2, 1, and with all else equal the order is 2, 3, 1, 0.
            e.unit = units.try_emplace(u.key, i).first->second;
            e.depth = u.z - cameraZ;
        }
        if (!g->HitsWorld(world)) continue;
        if (!CanvasGroup::BlocksRaycastsAt(g->gameObject())) continue;
        entries.push_back(e);
    }
    // Front to back: the reverse of the draw order.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.layer != b.layer) return a.layer > b.layer;
        if (a.order != b.order) return a.order > b.order;
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.unit != b.unit) return a.unit > b.unit;
        return a.index > b.index;
    });
    int board = SortingLayer::Index("GameBoard");
    for (const Entry& e : entries) out.push_back({e.graphic, e.layer > board});
    return out;
}

}  // namespace engine
