/*
 * Gathers the scene's renderers into one sorted draw list per enabled camera and hands the lists
 * to the backend. OnDraw starts each frame: with a backend it calls Gather and draws at once,
 * without one it only marks the lists stale, and drawPasses gathers them at the first read. Gather
 * runs Collect per camera; Collect fills, sorts and masks a list and touches no cached state, so
 * RenderToTexture can call it between frames. The cached passes, the main pass index and the stale
 * flag are mutable because the const readers may trigger that late gather.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

DrawList RenderSystem::Collect() const {
    return Collect(Camera::main(), 0, 0, true);
}

DrawList RenderSystem::Collect(const Camera* camera, int pixelWidth, int pixelHeight, bool withVeil) const {
    DrawList list;
    float cameraZ = 0;
    // Every layer seen (the usual case): no test per renderer.
    bool cullsLayers = camera && camera->cullingMask != ~0u;
    // Without a camera the list still gets its items, but hasCamera stays unset, so the SDL
    // backend clears to black and draws none of them.
    if (camera) {
        list.hasCamera = true;
        list.cameraName = camera->gameObject().name();
        list.background = camera->backgroundColor;
        list.cameraPosition = camera->viewCenter();
        list.pixelWidth = pixelWidth > 0 ? pixelWidth : camera->pixelWidth();
        list.pixelHeight = pixelHeight > 0 ? pixelHeight : camera->pixelHeight();
        list.viewHeight = camera->worldHeight();
        // The width follows the target's shape only when both sizes are given: a view 10 units
        // high into 200x100 pixels is 10 * 200 / 100 = 20 units wide.
        list.viewWidth = pixelWidth > 0 && pixelHeight > 0
                             ? list.viewHeight * static_cast<float>(pixelWidth) / static_cast<float>(pixelHeight)
                             : camera->worldWidth();
        cameraZ = list.cameraPosition.z;
    }
    int index = 0;
    std::unordered_map<const Object*, int> units;  // unit key -> first gather index
    std::vector<Renderer*> renderers = Engine::Get().FindObjectsWithRole<Renderer>(ComponentRole::Renderer);
    if (cullsLayers)
        std::erase_if(renderers, [camera](Renderer* r) { return !camera->Sees(r->gameObject()); });
    for (Renderer* r : renderers) {
        if (!r->enabled()) continue;
        size_t first = list.items.size();
        r->SafeCall("Emit", [&] { r->Emit(list); });
        // A renderer that added no items, such as one that only adds masks, needs no sort keys but
        // still uses up an index, which keeps the indices in gather order.
        if (list.items.size() == first) {
            ++index;
            continue;
        }
        float depth = r->transform().position().z - cameraZ;
        SortingUnit u = r->sortingUnit();
        int unit = index;
        // The whole unit takes the index of its first member that emitted something. With members
        // at 3 and 7 and a lone renderer at 5, all tied on layer, order and depth, the unit
        // numbers are 3, 3 and 5, so the lone one cannot land between the members.
        if (u.key) unit = units.try_emplace(u.key, index).first->second;
        for (size_t i = first; i < list.items.size(); ++i) {
            DrawItem& item = list.items[i];
            item.hierarchyIndex = index;
            item.unit = unit;
            if (u.key) {
                // The renderer's own layer, order and depth move to the inner keys before the
                // unit's values overwrite them below. For a hierarchyOnly unit the inner keys stay
                // equal, so the hierarchy index decides within it.
                if (!u.hierarchyOnly) {
                    item.innerLayer = item.sortingLayer;
                    item.innerOrder = item.sortingOrder;
                    item.innerDepth = depth;
                }
                item.sortingLayer = u.layer;
                item.sortingOrder = u.order;
                item.sortingLayerName = u.layerName;
                item.depth = u.z - cameraZ;
            } else {
                item.depth = depth;
            }
        }
        ++index;
    }
    // Sorted by index, then moved once: items are large and a sort would copy them many times.
    std::vector<int> order(list.items.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    const auto& items = list.items;
    // The outer keys place whole units against each other, and the inner keys are reached only
    // when the unit number ties too. With the camera at z -10, items at z 0 and 5 have depths 10
    // and 15, so the one at 15 is drawn first.
    std::stable_sort(order.begin(), order.end(), [&items](int ia, int ib) {
        const DrawItem& a = items[static_cast<size_t>(ia)];
        const DrawItem& b = items[static_cast<size_t>(ib)];
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first, nearer on top
        if (a.unit != b.unit) return a.unit < b.unit;
        if (a.innerLayer != b.innerLayer) return a.innerLayer < b.innerLayer;
        if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
        if (a.innerDepth != b.innerDepth) return a.innerDepth > b.innerDepth;
        return a.hierarchyIndex < b.hierarchyIndex;
    });
    std::vector<DrawItem> sorted;
    sorted.reserve(list.items.size());
    for (int i : order) sorted.push_back(std::move(list.items[static_cast<size_t>(i)]));
    list.items = std::move(sorted);
    for (auto& item : list.items) {
        if (item.maskInteraction == SpriteMaskInteraction::None) continue;
        for (size_t m = 0; m < list.masks.size(); ++m) {
            const DrawMask& mask = list.masks[m];
            // Once either side carries a scope, only a matching scope links the two, and layers
            // are not looked at. Otherwise the mask's range is tested against the item's outer
            // layer and order, which for a grouped item are the group's.
            bool affects = mask.scope != 0 || !item.maskScopes.empty()
                               ? std::find(item.maskScopes.begin(), item.maskScopes.end(), mask.scope) !=
                                     item.maskScopes.end()
                               : mask.Affects(item.sortingLayer, item.sortingOrder);
            if (affects) item.masks.push_back(static_cast<int>(m));
        }
    }
    // Appended after the sort, so it ends up on top whatever layers the items use. The quad spans
    // exactly the camera's view: 16 by 9 units around the origin gives corners at x -8 and 8, y
    // -4.5 and 4.5.
    if (withVeil && veil_ && veil_->a > 0 && list.hasCamera) {
        DrawItem item;
        item.kind = DrawKind::Quad;
        item.objectName = kVeilName;
        item.color = *veil_;
        Vector3 c = list.cameraPosition;
        float hw = list.viewWidth / 2, hh = list.viewHeight / 2;
        item.quad = {Vector3{c.x - hw, c.y - hh, c.z}, Vector3{c.x + hw, c.y - hh, c.z}, Vector3{c.x + hw, c.y + hh, c.z},
                     Vector3{c.x - hw, c.y + hh, c.z}};
        item.hierarchyIndex = index;
        item.unit = index;
        list.items.push_back(std::move(item));
    }
    return list;
}

TexturePtr RenderSystem::RenderToTexture(const Camera& camera, int width, int height) const {
    if (width <= 0 || height <= 0) {
        Log::Error("Render to texture refused: size " + std::to_string(width) + "x" + std::to_string(height));
        return nullptr;
    }
    DrawList list = Collect(&camera, width, height, false);
    auto offscreen = SdlRenderBackend::CreateOffscreen(width, height);
    // CreateOffscreen has already logged the reason.
    if (!offscreen) return nullptr;
    offscreen->Draw(list);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = offscreen->PixelAt(x, y);
    return std::make_shared<Texture>(camera.gameObject().name() + ".target", width, height, std::move(pixels));
}

void RenderSystem::Gather() const {
    stale_ = false;
    mainPass_ = 0;
    // Room for the usual few cameras up front, so a list held from drawList() stays where it is
    // when a camera comes or goes.
    if (passes_.capacity() < kReservedPasses) passes_.reserve(kReservedPasses);
    std::vector<Camera*> cameras = Camera::All();
    std::erase_if(cameras, [](const Camera* c) { return !c->enabled(); });
    if (cameras.empty()) {
        passes_.resize(1);
        passes_[0] = Collect(nullptr, 0, 0, true);
        return;
    }
    // Camera::main() over the same search, without walking the scenes again.
    const Camera* main = cameras.front();
    // Chosen before the depth sort, since the first flagged camera in search order wins and the
    // first enabled one stands in when none is flagged. The pointer is matched again after the
    // sort to find its pass.
    for (const Camera* c : cameras)
        if (c->isMain) {
            main = c;
            break;
        }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    passes_.resize(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) {
        passes_[i] = Collect(cameras[i], 0, 0, i + 1 == cameras.size());
        // The first pass has nothing beneath it, so it clears whatever its camera's flags say.
        passes_[i].clears = i == 0 || cameras[i]->clearFlags == CameraClearFlags::SolidColor;
        if (cameras[i] == main) mainPass_ = i;
    }
}

void RenderSystem::OnDraw() {
    ++frames_;
    if (!backend_) {
        // The gather happens at the first read, so the lists show the scene as it stands then;
        // later reads before the next frame get the same lists.
        stale_ = true;
        return;
    }
    Gather();
    backend_->DrawPasses(passes_);
}

const std::vector<DrawList>& RenderSystem::drawPasses() const {
    if (stale_) Gather();
    return passes_;
}

const DrawList& RenderSystem::drawList() const {
    static const DrawList none;
    const auto& passes = drawPasses();
    // Before the first draw phase there are no passes, and callers get the shared empty list.
    return mainPass_ < passes.size() ? passes[mainPass_] : none;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (backend_ && backend_->keepsPixels()) return backend_->SaveScreenshot(path);
    const auto& passes = drawPasses();
    // Every pass is drawn at the screen's size: the first one's is the frame's.
    if (passes.empty() || !passes.front().hasCamera || passes.front().pixelWidth <= 0 ||
        passes.front().pixelHeight <= 0) {
        Log::Error("Screenshot not saved: " + path + " (no frame was drawn with a camera)");
        return false;
    }
    auto offscreen = SdlRenderBackend::CreateOffscreen(passes.front().pixelWidth, passes.front().pixelHeight);
    if (!offscreen) return false;
    offscreen->DrawPasses(passes);
    return offscreen->SaveScreenshot(path);
}

}  // namespace engine
