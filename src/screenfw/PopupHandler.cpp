/*
 * Shows and hides a popup through its object's active flag and moves its drawing layers as one.
 * The layers are gathered once, on the first sorting call, each with the order it had then; every
 * later lift or reset is worked out from that kept order.
 */
#include "screenfw/PopupHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/SortingGroup.h"
#include "engine/ui/Canvas.h"

int PopupHandler::SortingObject::GetSortingOrder() const {
    if (auto* c = cv.get_if()) return c->sortingOrder;
    if (auto* g = sg.get_if()) return g->sortingOrder;
    return 0;
}

void PopupHandler::SortingObject::AddSortingOrder(int v) {
    // Counts from the kept initial order, not the present one, so lifts do not add up: an initial
    // 3 lifted by 5 and then by 2 ends at 5.
    if (auto* c = cv.get_if()) c->sortingOrder = initialValue + v;
    if (auto* g = sg.get_if()) g->sortingOrder = initialValue + v;
}

void PopupHandler::SortingObject::ResetSortingOrder() {
    AddSortingOrder(0);
}

void PopupHandler::Show() {
    gameObject().SetActive(true);
}

void PopupHandler::Hide() {
    gameObject().SetActive(false);
}

const std::string& PopupHandler::GetName() const {
    return gameObject().name();
}

bool PopupHandler::IsActive() const {
    return gameObject().activeSelf();
}

std::vector<PopupHandler::SortingObject>& PopupHandler::SortingObjects() {
    // The flag, not an empty list, marks the search as done, so a popup without layers is not
    // searched again; layers added afterwards are not lifted.
    if (!sortingBuilt) {
        sortingBuilt = true;
        for (engine::Canvas* c : gameObject().GetComponentsInChildren<engine::Canvas>(true))
            _sortingObjects.push_back({engine::Ref<engine::Canvas>(c), {}, c->sortingOrder});
        for (engine::SortingGroup* g : gameObject().GetComponentsInChildren<engine::SortingGroup>(true))
            _sortingObjects.push_back({{}, engine::Ref<engine::SortingGroup>(g), g->sortingOrder});
    }
    return _sortingObjects;
}

int PopupHandler::GetSortingOrder() {
    int highest = 0;
    for (const SortingObject& s : SortingObjects()) highest = std::max(highest, s.GetSortingOrder());
    return highest;
}

void PopupHandler::AddSortingOrder(int value) {
    for (SortingObject& s : SortingObjects()) s.AddSortingOrder(value);
}

void PopupHandler::ResetSortingOrder() {
    for (SortingObject& s : SortingObjects()) s.ResetSortingOrder();
}

IPopupAnimation* PopupHandler::GetAnimation() {
    // Looked up each time: an animation added later is found, and none costs nothing to keep.
    return gameObject().GetComponent<IPopupAnimation>();
}
