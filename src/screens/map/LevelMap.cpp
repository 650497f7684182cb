/*
 * Turns a pooled chunk into a given stretch of levels and answers where each level's button
 * stands. Awake collects the buttons once in child order, and that order decides the level each
 * one gets whenever SetInfo is called. SetInfo may also take the single player marker onto the
 * chunk, and Release must let it go again before the chunk is reused.
 */
#include "screens/map/LevelMap.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "screens/map/LevelWidget.h"
#include "screens/map/MapChunks.h"

// The engine keeps the world position while reparenting, but the next layout would recompute it
// from the old anchored position. The gap between the two is added here: with a local x of 50, a
// layout x of -30 and an anchored x of 10, the new anchored x is 90.
void ReparentKeepingPlace(engine::RectTransform& rect, engine::GameObject* parent) {
    rect.gameObject().SetParent(parent, true);
    const engine::Vector3 now = rect.transform().localPosition();
    const engine::Vector3 layout = rect.LayoutPosition();
    rect.anchoredPosition = rect.anchoredPosition + engine::Vector2{now.x - layout.x, now.y - layout.y};
}

void LevelMap::Awake() {
    MyRectTransform = engine::Ref<engine::RectTransform>(gameObject().GetComponent<engine::RectTransform>());
    widgets.clear();
    for (const auto& child : gameObject().children()) {
        if (child->name() != "Levels") continue;
        // Children without a LevelWidget take no slot, so they leave no gap in the level numbers.
        for (const auto& button : child->children())
            if (auto* widget = button->GetComponent<LevelWidget>()) widgets.emplace_back(widget);
        break;
    }
}

void LevelMap::SetInfo(int index, engine::RectTransform* character) {
    Index = index;
    goCharacter = {};
    gameObject().SetName(MapChunks::Name(index));
    const int first = MapChunks::FirstLevel(index);
    const int L = LevelWidget::NextLevelIndex();
    for (size_t w = 0; w < widgets.size(); ++w) {
        LevelWidget* widget = widgets[w].get_if();
        if (!widget) continue;
        // An empty slot is skipped but still uses up its number: with first 21, slot 2 is level 23
        // whatever happened to slot 1.
        const int level = first + static_cast<int>(w);
        widget->SetInfo(level);
        if (level != L || !character) continue;
        engine::GameObject& marker = character->gameObject();
        goCharacter = engine::Ref<engine::GameObject>(&marker);
        marker.SetActive(true);
        // The marker does not keep its old world placement, so scale and position are both set
        // afresh below.
        marker.SetParent(&gameObject(), false);
        marker.transform().SetLocalScale(1.f);
        const engine::Vector2 at = widget->MyRectTransform ? widget->MyRectTransform->anchoredPosition
                                                           : engine::Vector2{};
        // For a marker 84 units high the offset is 92.4, so a button at y 100 puts it at 192.4.
        character->anchoredPosition = {at.x, at.y + character->sizeDelta.y * kMarkerLift};
    }
}

void LevelMap::Release() {
    LSRecycler::Release();
    if (engine::GameObject* marker = goCharacter.get_if()) {
        // Detached, so the marker never travels with a pooled chunk.
        if (auto* rect = marker->GetComponent<engine::RectTransform>())
            ReparentKeepingPlace(*rect, nullptr);
        else
            marker->SetParent(nullptr, true);
        marker->SetActive(false);
    }
    // Cleared even when the marker had already been destroyed, so HasCharacter is false for a
    // chunk in the pool.
    goCharacter = {};
}

LevelWidget* LevelMap::FindLevelWidget(int levelIndex) const {
    for (const auto& w : widgets)
        if (LevelWidget* widget = w.get_if(); widget && widget->LevelIndex == levelIndex) return widget;
    return nullptr;
}

engine::Vector2 LevelMap::GetLevelAnchroedPosition(int levelIndex) const {
    LevelWidget* widget = FindLevelWidget(levelIndex);
    return widget && widget->MyRectTransform ? widget->MyRectTransform->anchoredPosition : engine::Vector2{};
}

LevelWidget* LevelMap::GetLevelWidget(int levelIndex) const {
    if (LevelWidget* widget = FindLevelWidget(levelIndex)) return widget;
    // The fallback can also be null, when the first button has been destroyed.
    return widgets.empty() ? nullptr : widgets.front().get_if();
}

engine::Vector3 LevelMap::GetLevelPosition(int levelIndex) const {
    LevelWidget* widget = FindLevelWidget(levelIndex);
    return widget ? widget->transform().position() : engine::Vector3{};
}
