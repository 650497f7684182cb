/*
 * Keeps a contiguous run of item objects under the visible window. Positions are distances down
 * from the content's top: displayedMin and displayedMax are the outer edges of the live items,
 * whose indices are the keys of createdObjects. UpdateItems compares these edges with the view and
 * calls the add and remove steps, each of which changes the map and one edge together. The
 * generator's sizes must be stable and add up to its total, since edges are moved back by asking
 * for the same sizes again.
 */
#include "screenfw/widgets/VerticalAutoContent.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "modules/locator/Facades.h"

namespace OrvModule::Utility {

using engine::RectTransform;

namespace {

// Trims the six decimals of to_string for messages: "12.500000" becomes "12.5" and "3.000000"
// becomes "3".
std::string Num(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

}  // namespace

RectTransform* VerticalAutoContent::rectTransform() {
    if (!rectTransform_) rectTransform_ = gameObject().GetOrAddComponent<RectTransform>();
    return rectTransform_.get_if();
}

// The total is read only here, so a generator whose entries change must be set again for the
// content height to follow. Dropping the cells makes the next update rebuild from the view's
// position.
void VerticalAutoContent::SetGenerator(IAutoContentGenerator* generator) {
    Generator = generator;
    rectTransform()->sizeDelta = {0, generator ? generator->GetTotalSize() : 0.f};
    ClearCells();
}

// The map is emptied before the callbacks run, so an OnRelease that reaches back into the list
// finds it already clear.
void VerticalAutoContent::ClearCells() {
    displayedMin = displayedMax = 0;
    auto live = std::move(createdObjects);
    createdObjects.clear();
    for (auto& [index, item] : live)
        if (Generator) Generator->OnRelease(item.get_if());
}

bool VerticalAutoContent::Fail(const std::string& message) {
    DependencyResolver::Debugger::LogError(message);
    return false;
}

float VerticalAutoContent::Size(int index) const {
    return Generator ? Generator->GetSize(index) : 0.f;
}

// Takes `top` as the distance from the content's top to the item's upper edge. It leaves the
// displayed edges alone; the caller moves them only after success.
RectTransform* VerticalAutoContent::Create(int index, float top, float size) {
    if (!Generator) {
        Fail("Generator is null");
        return nullptr;
    }
    RectTransform* item = Generator->OnInstantiate();
    if (!item) {
        Fail("Cannot Instantiate: " + std::to_string(index));
        return nullptr;
    }
    createdObjects[index] = item;
    RectTransform* content = rectTransform();
    item->gameObject().SetParent(&content->gameObject(), false);
    // Measured from the content's top-left corner.
    item->SetAnchors({0, 1}, {0, 1});
    // Places the item's middle, which assumes a centred pivot: top 300 and size 100 give y = -350.
    item->anchoredPosition = {content->rect().width * 0.5f, -top - size * 0.5f};
    item->transform().SetLocalScale(1);
    item->gameObject().SetActive(true);
    Generator->OnUpdateItemInfo(index, item);
    return item;
}

bool VerticalAutoContent::AddLast(float viewMin) {
    int index = 0;
    if (createdObjects.empty()) {
        // Start at the first entry that reaches into the view; the ones above are skipped.
        float top = 0, total = rectTransform()->rect().height;
        while (Generator && top < total) {
            float size = Size(index);
            // A size of 0 would let the index run on without top ever reaching total. With entries
            // of 100 and viewMin 250, the walk skips 0 and 1 and stops at index 2 with top = 200.
            if (size <= 0 || top + size > viewMin) break;
            top += size;
            ++index;
        }
        displayedMin = displayedMax = top;
    } else {
        index = createdObjects.rbegin()->first + 1;
    }
    float size = Size(index);
    float before = displayedMax;
    if (!Create(index, displayedMax, size)) return false;
    displayedMax += size;
    // The negated comparison also catches a NaN size, which would otherwise keep the update loop
    // from ending properly.
    if (!(displayedMax > before)) return Fail("displayedMax Must Increase: " + Num(displayedMax));
    return true;
}

bool VerticalAutoContent::RemoveLast() {
    if (createdObjects.empty()) {
        engine::Log::Error("EmptyList Cannot Delete.");
        return false;
    }
    auto last = std::prev(createdObjects.end());
    float before = displayedMax;
    displayedMax -= Size(last->first);
    RectTransform* item = last->second.get_if();
    createdObjects.erase(last);
    if (Generator) Generator->OnRelease(item);
    // An empty list has no extent, so both edges are brought together.
    if (createdObjects.empty()) displayedMin = displayedMax;
    if (!(displayedMax < before)) return Fail("displayedMax Must Decrease: " + Num(displayedMax));
    return true;
}

// Needs a live item to count back from, and index 0 has nothing before it. viewMin serves only the
// error message.
bool VerticalAutoContent::AddFirst(float viewMin) {
    if (createdObjects.empty()) {
        engine::Log::Error("EmptyList Require Added Last.");
        return false;
    }
    int first = createdObjects.begin()->first;
    if (first == 0) {
        engine::Log::Error("Inserting Previous Zero is banned.");
        return false;
    }
    float size = Size(first - 1);
    float before = displayedMin;
    if (!Create(first - 1, displayedMin - size, size)) return false;
    displayedMin -= size;
    if (!(displayedMin < before))
        return Fail("displayedMin Must Decrease: " + Num(displayedMin) + ", " + Num(viewMin));
    return true;
}

bool VerticalAutoContent::RemoveFirst() {
    if (createdObjects.empty()) {
        engine::Log::Error("EmptyList Cannot Delete.");
        return false;
    }
    auto first = createdObjects.begin();
    float before = displayedMin;
    displayedMin += Size(first->first);
    RectTransform* item = first->second.get_if();
    createdObjects.erase(first);
    if (Generator) Generator->OnRelease(item);
    if (createdObjects.empty()) displayedMax = displayedMin;
    if (!(displayedMin > before)) return Fail("displayedMin Must Increase: " + Num(displayedMin));
    return true;
}

// Grows before trimming at each end. With entries of 100 and a view of 250 at offset 250, indices
// 2 to 4 are live, covering 200 to 500; at offset 300, index 5 is added and index 2 released,
// giving 300 to 600.
void VerticalAutoContent::UpdateItems() {
    RectTransform* content = rectTransform();
    RectTransform* view = viewRectTransform.get_if();
    if (!view) return;
    float total = content->rect().height;  // the entries' total, set with the generator
    float viewMin = std::max(0.f, content->anchoredPosition.y);
    // Clamped to the content, so pulling past either end never asks for entries outside it.
    float viewMax = std::min(total, viewMin + view->rect().height);
    // A view that has jumped clear of the live items starts again where it is.
    if (!createdObjects.empty() && (displayedMax <= viewMin || displayedMin >= viewMax)) ClearCells();
    while (viewMax > displayedMax)
        if (!AddLast(viewMin)) return;
    // Tests the last item's upper edge, so a partly visible item stays, and an item just added
    // above viewMax is not removed again.
    while (!createdObjects.empty() && displayedMax - Size(createdObjects.rbegin()->first) >= viewMax)
        if (!RemoveLast()) return;
    while (viewMin < displayedMin)
        if (!AddFirst(viewMin)) return;
    while (!createdObjects.empty() && displayedMin + Size(createdObjects.begin()->first) <= viewMin)
        if (!RemoveFirst()) return;
}

}  // namespace OrvModule::Utility
