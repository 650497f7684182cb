#include "screenfw/PopupParent.h"

#include "engine/core/GameObject.h"
#include "screenfw/PopupHandler.h"
#include "screenfw/PopupManager.h"

void PopupParent::Awake() {
    for (PopupHandler* popup : gameObject().GetComponentsInChildren<PopupHandler>(true)) {
        popup->gameObject().SetActive(false);
        names.push_back(popup->GetName());
        PopupManager::Add(names.back(), popup);
    }
}

void PopupParent::OnDestroy() {
    for (const std::string& name : names) PopupManager::Remove(name);
    names.clear();
}
