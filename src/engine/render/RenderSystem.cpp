#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderBackend.h"

namespace engine {

DrawList RenderSystem::Collect() const {
    DrawList list;
    Camera* camera = Camera::main();
    float cameraZ = 0;
    if (camera) {
        list.hasCamera = true;
        list.background = camera->backgroundColor;
        list.cameraPosition = camera->transform().position();
        list.viewWidth = camera->worldWidth();
        list.viewHeight = camera->worldHeight();
        list.pixelWidth = camera->pixelWidth();
        list.pixelHeight = camera->pixelHeight();
        cameraZ = list.cameraPosition.z;
    }
    int index = 0;
    for (Renderer* r : Engine::Get().FindObjectsOfType<Renderer>(false)) {
        if (!r->enabled()) continue;
        size_t first = list.items.size();
        r->SafeCall("Emit", [&] { r->Emit(list); });
        float depth = r->transform().position().z - cameraZ;
        for (size_t i = first; i < list.items.size(); ++i) {
            list.items[i].depth = depth;
            list.items[i].hierarchyIndex = index;
        }
        ++index;
    }
    std::stable_sort(list.items.begin(), list.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.depth != b.depth) return a.depth > b.depth;  // farther first, nearer on top
        return a.hierarchyIndex < b.hierarchyIndex;
    });
    for (auto& item : list.items) {
        if (item.maskInteraction == SpriteMaskInteraction::None) continue;
        for (size_t m = 0; m < list.masks.size(); ++m)
            if (list.masks[m].Affects(item.sortingLayer, item.sortingOrder))
                item.masks.push_back(static_cast<int>(m));
    }
    return list;
}

void RenderSystem::OnDraw() {
    ++frames_;
    if (!backend_) {
        stale_ = true;
        return;
    }
    list_ = Collect();
    stale_ = false;
    backend_->Draw(list_);
}

const DrawList& RenderSystem::drawList() const {
    if (stale_) {
        list_ = Collect();
        stale_ = false;
    }
    return list_;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (backend_ && backend_->keepsPixels()) return backend_->SaveScreenshot(path);
    const DrawList& list = drawList();
    if (!list.hasCamera || list.pixelWidth <= 0 || list.pixelHeight <= 0) {
        Log::Error("Screenshot not saved: " + path + " (no frame was drawn with a camera)");
        return false;
    }
    auto offscreen = SdlRenderBackend::CreateOffscreen(list.pixelWidth, list.pixelHeight);
    if (!offscreen) return false;
    offscreen->Draw(list);
    return offscreen->SaveScreenshot(path);
}

}  // namespace engine
