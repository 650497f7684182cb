#include "screenfw/PopupParent.h"

#include "engine/core/GameObject.h"
#include "screenfw/PopupManager.h"

void PopupParent::Awake() {
    for (PopupHandler* popup : gameObject().GetComponentsInChildren<PopupHandler>(true)) {
        popups.emplace_back(popup);
        popup->Hide();
        // A duplicate name is reported and skipped; the popups after it still register.
        if (PopupManager::Add(popup->GetName(), popup)) registered.push_back(popup->GetName());
    }
}

void PopupParent::OnDestroy() {
    for (const std::string& name : registered) PopupManager::Remove(name);
    registered.clear();
}
