/*
 * Collects the toolkit items below its object, sorts them by height and scales them up row by row.
 * Awake fills the list through Init, and each enable starts AnimateChainPop, which builds one
 * sequence with a tween per item. When an item has grown, its tween's completion starts the
 * settling tween. The scales recorded during collection are the targets of both steps.
 */
#include "screenfw/director/ChainPopBuilder.h"

#include <algorithm>

#include "engine/toolkit/ToolkitUIItem.h"
#include "engine/tween/TweenManager.h"

namespace OrvModule::SceneDirector {

using engine::GameObject;
using engine::Ref;

// The order matters: ignored items go before sorting, and the row test later compares neighbours,
// so it needs the sorted list.
void ChainPopBuilder::Init() {
    CollectUIItems(transform());
    RemoveItemsByIgnoreList();
    ArrangeItems(IsAscending());
}

void ChainPopBuilder::CollectUIItems(engine::Transform& item) {
    GameObject& o = item.gameObject();
    if (o.GetComponent<engine::ToolkitUIItem>()) {
        // Init can run more than once, so an object already listed is not added again and keeps
        // its first recorded scale.
        bool known = std::any_of(items.begin(), items.end(), [&](const Ref<GameObject>& r) { return r.get_if() == &o; });
        if (!known) {
            items.emplace_back(&o);
            scales_.emplace_back(Ref<GameObject>(&o), item.localScale());
        }
    }
    for (int i = 0; i < item.childCount(); ++i) CollectUIItems(*item.GetChild(i));
}

void ChainPopBuilder::RemoveItemsByIgnoreList() {
    if (ignoreList.empty()) return;
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const Ref<GameObject>& item) {
                                   const GameObject* o = item.get_if();
                                   // Dead references are dropped along with the ignored names,
                                   // though only when the ignore list has entries.
                                   if (!o) return true;
                                   return std::any_of(ignoreList.begin(), ignoreList.end(), [&](const Ref<GameObject>& ig) {
                                       return ig && ig->name() == o->name();
                                   });
                               }),
                items.end());
}

void ChainPopBuilder::ArrangeItems(bool isAscending) {
    // Heights are world heights, and a dead reference counts as 0. With DOWN, heights 1, 3, 2
    // become 3, 2, 1, so the top row pops first.
    auto y = [](const Ref<GameObject>& r) { return r ? r->transform().position().y : 0.f; };
    std::stable_sort(items.begin(), items.end(), [&](const Ref<GameObject>& a, const Ref<GameObject>& b) {
        return isAscending ? y(a) < y(b) : y(a) > y(b);
    });
}

bool ChainPopBuilder::IsSamePositionWithPrevItem(size_t index) const {
    // A missing neighbour counts as a different row. The heights must match exactly, without
    // tolerance.
    if (index == 0 || index >= items.size() || !items[index] || !items[index - 1]) return false;
    return items[index]->transform().position().y == items[index - 1]->transform().position().y;
}

engine::Vector3 ChainPopBuilder::FullScale(const GameObject& item) const {
    for (const auto& [ref, scale] : scales_)
        if (ref.get_if() == &item) return scale;
    // Reached for an item that was put into the list without being collected here; its present
    // scale then stands in.
    return item.transform().localScale();
}

engine::Routine ChainPopBuilder::AnimateChainPop() {
    // 1.
    engine::TweenManager::Complete(engine::TweenId(gameObject().name()));
    // 2.
    if (items.empty()) {
        // Nothing was found in Awake, so wait briefly and collect again, for items added in the
        // meantime.
        co_await engine::WaitSeconds(0.01);
        Init();
    }
    // 3.
    auto seq = engine::tween::NewSequence();
    seq->SetId(gameObject().name());
    int slot = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        GameObject* item = items[i].get_if();
        if (!item) continue;
        bool same = IsSamePositionWithPrevItem(i);
        // After the first item of a row, slot already points to the next row, hence slot - 1. With
        // heights 3, 3, 1, no delay and an interval of 0.03, the starts are 0, 0 and 0.03.
        seq->Insert(delaySecOnStart + popIntervalSec * static_cast<float>(same ? slot - 1 : slot), MakeTweener(*item));
        if (!same) ++slot;
    }
    // 4. The sequence plays from the next tween phase.
}

engine::TweenPtr ChainPopBuilder::MakeTweener(GameObject& item) {
    engine::Vector3 full = FullScale(item);
    Ref<GameObject> ref(&item);
    auto t = engine::tween::Scale(item.transform(), full, 0.2f)->From(engine::Vector3::Zero());
    t->SetEase(engine::Ease::InQuad);
    // An inactive item is switched on when its own turn comes, not when the sequence is built.
    t->OnStart([ref] {
        if (GameObject* o = ref.get_if(); o && !o->activeSelf()) o->SetActive(true);
    });
    t->OnComplete([this, ref] {
        if (GameObject* o = ref.get_if()) AnimateLikePudding(*o);
    });
    return t;
}

void ChainPopBuilder::AnimateLikePudding(GameObject& item) {
    engine::Vector3 full = FullScale(item);
    // The drop to 0.95 gives the second tween something to recover from; InOutBack overshoots on
    // the way to full scale, which makes the wobble.
    item.transform().SetLocalScale(0.95f);
    engine::tween::Scale(item.transform(), full, 0.2f)->SetEase(engine::Ease::InOutBack);
}

}  // namespace OrvModule::SceneDirector
