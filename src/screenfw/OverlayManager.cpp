/*
 * Keeps a list of names and overlay references, and runs the enter and leave callbacks around
 * switching the overlay's object. Show and Close look the overlay up with Find and return early
 * when it is already in the wanted state. The references show when an overlay was destroyed
 * without being removed, and such an entry counts as unregistered.
 */
#include "screenfw/OverlayManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "screenfw/ScreenTrace.h"

OverlayHandler* OverlayManager::Find(const std::string& name, bool report) {
    for (auto& [key, overlay] : overlays)
        if (key == name && overlay) return overlay.get_if();
    if (report) engine::Log::Error("OVERLAY NOT EXIST: " + name);
    return nullptr;
}

// OnWillEnter runs while the object is still inactive and OnDidEnter once it is active.
void OverlayManager::Show(const std::string& name, const engine::Value& param) {
    OverlayHandler* overlay = Find(name, true);
    if (!overlay || overlay->gameObject().activeSelf()) return;
    engine::Ref<OverlayHandler> ref(overlay);
    engine::Guard("OverlayManager OnWillEnter", [overlay, &param] { overlay->OnWillEnter(param); });
    // The callback may have destroyed the overlay, and the raw pointer must not be used after
    // that.
    if (!ref) return;
    overlay->gameObject().SetActive(true);
    engine::Guard("OverlayManager OnDidEnter", [overlay, &param] { overlay->OnDidEnter(param); });
    ScreenTrace::Overlay(name, true);
}

// Mirrors Show: OnWillLeave still sees an active object, OnDidLeave an inactive one.
void OverlayManager::Close(const std::string& name) {
    OverlayHandler* overlay = Find(name, true);
    if (!overlay || !overlay->gameObject().activeSelf()) return;
    engine::Ref<OverlayHandler> ref(overlay);
    engine::Guard("OverlayManager OnWillLeave", [overlay] { overlay->OnWillLeave(); });
    if (!ref) return;
    overlay->gameObject().SetActive(false);
    engine::Guard("OverlayManager OnDidLeave", [overlay] { overlay->OnDidLeave(); });
    ScreenTrace::Overlay(name, false);
}

bool OverlayManager::IsActive(const std::string& name) {
    OverlayHandler* overlay = Find(name, false);
    return overlay && overlay->gameObject().activeSelf();
}

bool OverlayManager::Add(const std::string& name, OverlayHandler* overlay) {
    auto found = std::find_if(overlays.begin(), overlays.end(), [&](const auto& e) { return e.first == name; });
    if (found != overlays.end() && found->second) {
        engine::Log::Error("OverlayManager.Add : an overlay named " + name + " is registered already.");
        return false;
    }
    // The entry found here has lost its overlay, so the name is free. Erasing it first keeps one
    // entry per name, and the new one goes to the end of the list.
    if (found != overlays.end()) overlays.erase(found);
    overlays.emplace_back(name, engine::Ref<OverlayHandler>(overlay));
    return true;
}

void OverlayManager::Remove(const std::string& name) {
    std::erase_if(overlays, [&](const auto& e) { return e.first == name; });
}

// Counting also drops the entries whose overlay has gone, so the list may shrink.
int OverlayManager::GetOverlayCount() {
    std::erase_if(overlays, [](const auto& e) { return !e.second; });
    return static_cast<int>(overlays.size());
}
