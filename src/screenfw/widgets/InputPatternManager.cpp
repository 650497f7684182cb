/*
 * Start subscribes to InputManager's pointer events, which build `pattern` digit by digit: a down
 * begins it, drags extend it and the release looks it up in `map`. A down outside the discs leaves
 * `patternIndex` at -1, which makes the rest of that drag count for nothing.
 */
#include "screenfw/widgets/InputPatternManager.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "modules/locator/Facades.h"
#include "screenfw/widgets/InputManager.h"

using OrvModule::DependencyResolver::Debugger;

void InputPatternManager::Start() {
    if (!viewCamera) viewCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    // Never unsubscribed while the manager lives.
    down_ = InputManager::onMouseDown.Subscribe([this](engine::Vector3 p) { OnDown(p); });
    drag_ = InputManager::onMouseDrag.Subscribe([this](engine::Vector3 p) { OnDrag(p); });
    up_ = InputManager::onMouseUp.Subscribe([this](engine::Vector3 p) { OnUp(p); });
}

int InputPatternManager::PatternIndex(engine::Vector3 screen) const {
    const engine::Camera* cam = viewCamera.get_if();
    if (!cam) return -1;
    engine::Vector3 p = cam->ScreenToWorldPoint(screen) - cam->viewCenter();
    float w = cam->orthographicSize * cam->aspect(), h = cam->orthographicSize;
    int cx = p.x < -w / 3 ? -1 : (p.x < w / 3 ? 0 : 1);
    int cy = p.y < -h / 3 ? -1 : (p.y < h / 3 ? 0 : 1);
    float zx = w * static_cast<float>(cx) * 2 / 3, zy = h * static_cast<float>(cy) * 2 / 3;
    float d = std::hypot(p.x - zx, p.y - zy);
    // The gaps between discs keep a diagonal drag from picking up zones it merely brushes. With w
    // = 4.5 and h = 3, the point (2.8, 0.1) has cx 1 and cy 0; it lies 0.22 from the centre (3,
    // 0), under 0.75, so the zone is 6.
    if (d < (w + h) / 10) return cx + 3 * cy + 5;
    return -1;
}

void InputPatternManager::OnDown(engine::Vector3 p) {
    patternIndex = PatternIndex(p);
    if (patternIndex >= 0) pattern = std::to_string(patternIndex);
}

void InputPatternManager::OnDrag(engine::Vector3 p) {
    if (patternIndex < 0) return;
    int i = PatternIndex(p);
    // Staying in a zone adds nothing, but returning does: 5, 6, 5 gives "565".
    if (i >= 0 && i != patternIndex) {
        patternIndex = i;
        pattern += std::to_string(i);
    }
}

void InputPatternManager::OnUp(engine::Vector3 p) {
    if (patternIndex < 0) return;
    if (PatternIndex(p) < 0) return;
    auto it = map.find(pattern);
    if (it != map.end() && it->second.callback) it->second.callback();
}

void InputPatternManager::RegisterPattern(const std::string& p, Callback callback, int callbackId) {
    Debugger::Assert(!p.empty(), "InputPatternManager: empty pattern");
    Debugger::Assert(static_cast<bool>(callback), "InputPatternManager: no callback");
    if (p.empty() || !callback) return;
    InputPatternManager* self = Instance();
    if (!self || self->map.count(p)) return;
    self->map[p] = {std::move(callback), callbackId};
}

void InputPatternManager::UnRegisterPattern(const std::string& p, int callbackId) {
    Debugger::Assert(!p.empty(), "InputPatternManager: empty pattern");
    if (p.empty()) return;
    InputPatternManager* self = Instance();
    if (!self) return;
    auto it = self->map.find(p);
    // The id must match, so a caller whose registration was ignored cannot remove the one in
    // place.
    if (it != self->map.end() && it->second.id == callbackId) self->map.erase(it);
}
