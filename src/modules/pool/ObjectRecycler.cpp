/*
 * Keeps copies of one template in a list and reuses them, with the active flag as the only mark of
 * use: an inactive copy is free. Init must come first, since without a template name no copy can
 * be made.
 */
#include "modules/pool/ObjectRecycler.h"

#include <algorithm>

#include "engine/core/Templates.h"

// Forgets the earlier copies without destroying them. A copy that cannot be made is skipped, so
// the list may hold fewer than total.
void ObjectRecycler::Init(std::string go, int total, engine::GameObject* newParent) {
    objectList.clear();
    parent = newParent;
    objectToRecycle = std::move(go);
    for (int i = 0; i < total; ++i)
        if (engine::GameObject* copy = MakeCopy()) copy->SetActive(false);
}

engine::GameObject* ObjectRecycler::MakeCopy() {
    if (objectToRecycle.empty()) return nullptr;
    engine::GameObject* p = parent.get_if();
    engine::Ref<engine::GameObject> copy =
        engine::Templates::Instantiate(objectToRecycle, p ? &p->transform() : nullptr);
    if (!copy) return nullptr;
    objectList.push_back(copy);
    return copy.get();
}

engine::GameObject* ObjectRecycler::nextFree() {
    engine::GameObject* free = nullptr;
    for (auto& o : objectList)
        if (o && !o->activeSelf()) {
            free = o.get();
            break;
        }
    // The list grows when no copy is free; the result is null only if making one fails.
    if (!free) free = MakeCopy();
    if (free) free->SetActive(true);
    Announce();
    return free;
}

void ObjectRecycler::freeObject(engine::GameObject* obj) {
    if (obj) obj->SetActive(false);
    Announce();
}

void ObjectRecycler::freeAll() {
    for (auto& o : objectList)
        if (o) o->SetActive(false);
}

void ObjectRecycler::Announce() {
    if (!onObjectRecyclerChanged.HasListeners()) return;
    int available = static_cast<int>(
        std::count_if(objectList.begin(), objectList.end(), [](auto& o) { return o && !o->activeSelf(); }));
    // The second number is the list's length, which still counts copies destroyed elsewhere.
    onObjectRecyclerChanged.Raise(available, static_cast<int>(objectList.size()));
}
