/*
 * Awake keeps every overlay it finds in one list and the names that Add accepted in another, which
 * OnDestroy uses to unregister them.
 */
#include "screenfw/OverlayParent.h"

#include "engine/core/GameObject.h"
#include "screenfw/OverlayManager.h"
#include "screenfw/PopupManager.h"

void OverlayParent::Awake() {
    PopupManager::Clear();
    for (OverlayHandler* overlay : gameObject().GetComponentsInChildren<OverlayHandler>(true)) {
        overlays.emplace_back(overlay);
        overlay->gameObject().SetActive(false);
        // A duplicate name is reported and skipped; the overlays after it still register.
        if (OverlayManager::Add(overlay->gameObject().name(), overlay))
            registered.push_back(overlay->gameObject().name());
    }
}

void OverlayParent::OnDestroy() {
    // A name refused as a duplicate is not in this list, so the overlay that holds it stays
    // registered.
    for (const std::string& name : registered) OverlayManager::Remove(name);
    registered.clear();
}
