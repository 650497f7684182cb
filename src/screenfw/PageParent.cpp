#include "screenfw/PageParent.h"

#include "engine/core/GameObject.h"
#include "screenfw/PageManager.h"

void PageParent::Awake() {
    for (PageHandler* page : gameObject().GetComponentsInChildren<PageHandler>(true)) {
        pages.emplace_back(page);
        page->Hide();
        // A duplicate name is reported and skipped; the pages after it still register.
        if (PageManager::Add(page->GetName(), page)) registered.push_back(page->GetName());
    }
}

void PageParent::OnDestroy() {
    for (const std::string& name : registered) PageManager::Remove(name);
    registered.clear();
}
