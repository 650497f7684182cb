// The fitting half of SLFUtils: views are drawn at any size and scaled to one cell here.
#include <algorithm>
#include <limits>

#include "board/GameManager.h"
#include "board/SLFUtils.h"
#include "engine/core/BoxCollider.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "platform/Debugger.h"

namespace {

float CellSize() {
    GameManager* gm = SLFUtils::GM();
    return gm ? gm->Size() : 1.f;
}

// Steps 1 to 4 of the fit: scale one, measure, the factor. Empty bounds answer none.
bool Measure(engine::GameObject* obj, float ratio, engine::Bounds& b, float& f) {
    obj->transform().SetLocalScale(1.f);
    b = SLFUtils::findObjectBounds(obj);
    if (b.IsEmpty()) return false;
    float m = std::clamp(std::max(b.size.x, b.size.y), 1e-7f, std::numeric_limits<float>::max());
    f = CellSize() / m * ratio;
    Larkspire::Diagnostics::Debugger::Assert(f > 0.1f, "autoScaleRatio val <= 0.1f");
    return true;
}

}  // namespace

engine::Bounds SLFUtils::findObjectBounds(engine::GameObject* obj) {
    if (!obj) return {};
    auto* own = obj->GetComponent<engine::Renderer>();
    if (!own) own = obj->GetComponentInChildren<engine::Renderer>(true);
    if (!own) {
        engine::Log::Error("Your prefab" + obj->name() + "needs a mesh to scale!!!");
        return {};
    }
    return own->bounds();
}

void SLFUtils::autoScaleRatio(engine::GameObject* obj, float ratio) {
    if (!obj) return;
    engine::Bounds b;
    float f = 1;
    // Nothing to measure: left at scale one, not blown up by the 1e-7 floor.
    if (!Measure(obj, ratio, b, f)) return;
    obj->transform().SetLocalScale(f);
    if (auto* bc = obj->GetComponent<engine::BoxCollider>()) {
        bc->size = {b.size.x, b.size.y, b.size.z + 0.01f};
        bc->center = {0, 0, 0};
    }
}

float SLFUtils::GetScaleRatio(engine::GameObject* obj, float /*ratio*/) {
    if (!obj) return 1;
    engine::Bounds b;
    float f = 1;
    Measure(obj, 1, b, f);
    return f;
}
