/*
 * Each public move ends in SetTarget, which records the item to reach, announces a change and
 * recolours the dots; Update then moves the content towards that item and clears the target on
 * arrival. Refresh has to run first, since it fills `_items`, on which navigation, the dots and
 * the glide depend. Starting a drag clears the target, and that alone keeps Update from pulling
 * against the finger. `lastIndex` holds the item last announced and decides which dot is lit.
 */
#include "screenfw/widgets/HorizontalScrollRectSnap.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "modules/locator/Facades.h"

namespace OrvModule {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

engine::ScrollRect* HorizontalScrollRectSnap::sr() {
    if (!_sr) _sr = gameObject().GetComponent<engine::ScrollRect>();
    return _sr.get_if();
}

RectTransform* HorizontalScrollRectSnap::rt() {
    if (!_rt) _rt = gameObject().GetOrAddComponent<RectTransform>();
    return _rt.get_if();
}

// Finds the listener on first need and caches its component; a failed search caches nothing, so a
// listener component added later is still found. The cached reference is a plain Component, hence
// the cast on each call.
IScrollRectSnap* HorizontalScrollRectSnap::listener() {
    if (auto* c = _listener.get_if()) return dynamic_cast<IScrollRectSnap*>(c);
    GameObject* o = _eventListener.get_if();
    if (!o) return nullptr;
    for (auto& c : o->components())
        if (auto* l = dynamic_cast<IScrollRectSnap*>(c.get())) {
            _listener = c.get();
            return l;
        }
    return nullptr;
}

ChangeItemEvent& HorizontalScrollRectSnap::OnChangeItem() {
    if (!_onChangeItem) _onChangeItem = std::make_unique<ChangeItemEvent>();
    return *_onChangeItem;
}

void HorizontalScrollRectSnap::ItemIndicatorAlign(ITEM_INDICATOR_ALIGN v) {
    if (v == _itemIndicatorAlign) return;
    _itemIndicatorAlign = v;
    RebuildIndicator();
}

void HorizontalScrollRectSnap::IndicatorInterval(float v) {
    if (v == _indicatorInterval) return;
    _indicatorInterval = v;
    RebuildIndicator();
}

void HorizontalScrollRectSnap::IndicatorOffset(float v) {
    if (v == _indicatorOffset) return;
    _indicatorOffset = v;
    RebuildIndicator();
}

void HorizontalScrollRectSnap::Start() {
    // The content's children are laid out by the end of the frame.
    StartRoutine([](HorizontalScrollRectSnap* self) -> engine::Routine {
        // `self` is a parameter rather than a capture because parameters are copied into the
        // coroutine's frame, while captures would die with the temporary lambda during this wait.
        co_await engine::WaitEndOfFrame();
        self->Refresh();
    }(this));
}

float HorizontalScrollRectSnap::ViewWidth() {
    engine::ScrollRect* s = sr();
    if (s)
        if (RectTransform* v = s->viewport.get_if()) return v->rect().width;
    return rt()->rect().width;
}

void HorizontalScrollRectSnap::Refresh() {
    engine::ScrollRect* s = sr();
    RectTransform* content = s ? s->content.get_if() : nullptr;
    if (!content) return;
    // 1.
    content->SetAnchors({0, 0}, {0, 1});
    // With the pivot on the left edge, content x is 0 at the start of the row and grows negative
    // as later items come into view; Update, NearestItem and JumpTo all count on that sign.
    content->pivot = {0, 0.5f};
    content->SetOffsetMin({0, 0});
    content->SetOffsetMax({0, 0});
    // 2.
    s->movementType = engine::ScrollRect::MovementType::Unrestricted;
    // Update moves the content and applies the end limits itself, so the scroll rect's own inertia
    // and limits must not compete with it.
    s->inertia = false;
    // 3.
    if (!_hlg) _hlg = content->gameObject().GetOrAddComponent<engine::HorizontalLayoutGroup>();
    if (!_csf) _csf = content->gameObject().GetOrAddComponent<engine::ContentSizeFitter>();
    engine::HorizontalLayoutGroup* hlg = _hlg.get_if();
    engine::ContentSizeFitter* csf = _csf.get_if();
    if (hlg) {
        hlg->childAlignment = engine::TextAnchor::MiddleLeft;
        hlg->childControlWidth = false;
        hlg->childControlHeight = false;
    }
    if (csf) csf->horizontalFit = engine::ContentSizeFitter::FitMode::MinSize;
    // 4.
    _items.clear();
    for (auto& child : content->gameObject().children()) {
        if (!child->activeSelf()) continue;
        auto* item = child->GetComponent<RectTransform>();
        if (!item) continue;
        // Called before the item is added, so the current size is its index, and before the insets
        // are computed, so a width the listener sets here is taken into account.
        if (IScrollRectSnap* l = listener()) l->OnUpdateItem(static_cast<int>(_items.size()), item);
        _items.emplace_back(item);
    }
    // 5.
    if (!_items.empty() && hlg) {
        float view = ViewWidth();
        RectTransform* first = _items.front().get_if();
        RectTransform* last = _items.back().get_if();
        // Half the space left over centres the end item: a view of 640 and a first item of 200
        // give an inset of 220.
        hlg->padding.left = std::trunc((view - (first ? first->rect().width : 0)) * 0.5f);
        hlg->padding.right = std::trunc((view - (last ? last->rect().width : 0)) * 0.5f);
        // With equal widths this keeps the neighbours just out of view: in a view of 640 a centred
        // item of 200 ends at 420, and a spacing of 220 starts the next one at 640.
        if (_useScreenSpacing) hlg->spacing = hlg->padding.left;
    }
    // 6.
    RebuildIndicator();
}

// Dots are pooled: disabling hides their holder and a shorter list leaves the surplus inactive, so
// a later rebuild takes them up again before creating more.
void HorizontalScrollRectSnap::RebuildIndicator() {
    // 1.
    if (_itemIndicatorAlign == ITEM_INDICATOR_ALIGN::DISABLE) {
        if (RectTransform* holder = _indicatorParent.get_if()) holder->gameObject().SetActive(false);
        return;
    }
    if (!_indicatorParent) {
        auto holder = GameObject::Create("Indicator", &rt()->gameObject());
        auto* h = holder->AddComponent<RectTransform>();
        h->sizeDelta = {0, 0};
        holder->transform().SetLocalScale(1);
        _indicatorParent = h;
    }
    RectTransform* holder = _indicatorParent.get_if();
    holder->gameObject().SetActive(true);
    // 2.
    for (auto& icon : _icons)
        if (icon) icon->gameObject().SetActive(false);
    if (_items.empty()) return;
    // 3.
    std::vector<engine::Image*> dots;
    // An inactive icon is a free one. Since all were switched off above and each is switched on
    // once taken, no dot is used twice, and the active icons stand in `_icons` in item order.
    for (size_t i = 0; i < _items.size(); ++i) {
        engine::Image* dot = nullptr;
        for (auto& icon : _icons)
            if (icon && !icon->gameObject().activeSelf()) {
                dot = icon.get_if();
                break;
            }
        if (!dot) {
            auto o = GameObject::Create("Icon", &holder->gameObject());
            o->transform().SetLocalScale(1);
            auto* r = o->AddComponent<RectTransform>();
            r->SetAnchors({0, 0}, {0, 0});
            dot = o->AddComponent<engine::Image>();
            dot->preserveAspect = true;
            dot->raycastTarget = false;
            _icons.emplace_back(dot);
        }
        dot->SetSprite(_deactiveIcon);
        // The size comes from the sprite, so the sprite has to be set first; the first dot's size
        // then spaces the whole row.
        dot->SetNativeSize();
        dot->gameObject().SetActive(true);
        dots.push_back(dot);
    }
    // 4.
    Vector2 size = dots.front()->rectTransform().sizeDelta;
    float w = size.x, h = size.y;
    float n = static_cast<float>(dots.size());
    // A positive offset pushes the row outwards at either edge. With a dot height of 20 and an
    // offset of 5, y is -5 from the top edge or 5 from the bottom one, against -10 and 10 without
    // an offset.
    if (_itemIndicatorAlign == ITEM_INDICATOR_ALIGN::TOP) {
        holder->SetAnchors({0.5f, 1}, {0.5f, 1});
        holder->anchoredPosition = {0, -(h * 0.5f - _indicatorOffset)};
    } else {
        holder->SetAnchors({0.5f, 0}, {0.5f, 0});
        holder->anchoredPosition = {0, h * 0.5f - _indicatorOffset};
    }
    // 5.
    for (size_t i = 0; i < dots.size(); ++i)
        dots[i]->rectTransform().anchoredPosition = {
            -w * (n - 1) * 0.5f + (w + _indicatorInterval) * static_cast<float>(i), 0};
    // 6.
    ShowCurrentDot();
}

void HorizontalScrollRectSnap::ShowCurrentDot() {
    int i = 0;
    for (auto& icon : _icons) {
        // Skipped icons do not advance `i`, which keeps it equal to the item index that
        // `lastIndex` is compared with.
        if (!icon || !icon->gameObject().activeSelf()) continue;
        icon->SetSprite(i == lastIndex ? _activeIcon : _deactiveIcon);
        ++i;
    }
}

int HorizontalScrollRectSnap::IndexOf(const RectTransform* item) const {
    for (size_t i = 0; i < _items.size(); ++i)
        if (_items[i].get_if() == item) return static_cast<int>(i);
    return -1;
}

// Null only cancels the glide. An item that is already current still becomes the target, so the
// row glides back to it after a short drag, but nothing is announced.
void HorizontalScrollRectSnap::SetTarget(RectTransform* item) {
    _targetItem = item;
    if (!item) return;
    int index = IndexOf(item);
    if (index == lastIndex) return;
    OnChangeItem().Invoke(index, item);
    if (IScrollRectSnap* l = listener()) l->OnChangeItem(index, item);
    // Updated after both notifications, so a handler that reads `lastIndex` still sees the
    // previous item, while the dots below already need the new one.
    lastIndex = index;
    if (_itemIndicatorAlign == ITEM_INDICATOR_ALIGN::DISABLE) {
        if (RectTransform* holder = _indicatorParent.get_if()) holder->gameObject().SetActive(false);
    } else {
        ShowCurrentDot();
    }
}

void HorizontalScrollRectSnap::Update() {
    engine::ScrollRect* s = sr();
    RectTransform* content = s ? s->content.get_if() : nullptr;
    RectTransform* target = _targetItem.get_if();
    if (!content || _items.empty() || !target || !_items.front()) return;
    float a = _items.front()->anchoredPosition.x;
    float c = target->anchoredPosition.x;
    float b = content->anchoredPosition.x;
    float W = content->rect().width, V = ViewWidth();
    // `c - a` is the target's distance from the first item, and the content must stand at minus
    // that. Closing a fraction of the gap each frame would approach it ever more slowly, so the
    // last unit is covered at once and the target dropped.
    if (std::fabs(std::fabs(b) - (c - a)) < 1) {
        // 1.
        content->anchoredPosition = {-(c - a), 0};
        _targetItem = {};
        return;
    }
    // 2.
    float goal = -(c - a);
    // Past either end the goal is that end, not the target. With W = 1640 and V = 640 the far end
    // is -1000, so from -1100 at speed 0.5 the next position is -1050. Between the ends, a target
    // at -600 seen from -400 gives -500, then -550.
    if (b > 0)
        goal = 0;
    else if (b < -1 - (W - V))
        goal = -(W - V);
    // 3.
    content->anchoredPosition = {b + (goal - b) * _snapSpeed, 0};
}

void HorizontalScrollRectSnap::OnBeginDrag(const engine::PointerEventData& d) {
    _dragging = true;
    _targetItem = {};
    _beginTime = static_cast<float>(engine::Time::time());
    _beginPosX = d.screenPosition.x;
}

void HorizontalScrollRectSnap::OnDrag(const engine::PointerEventData&) {
    // After OnBeginDrag the flag is already set and there is nothing to do; otherwise the target
    // is cleared here, so that Update lets go of the row.
    if (_dragging) return;
    _dragging = true;
    _targetItem = {};
}

void HorizontalScrollRectSnap::OnEndDrag(const engine::PointerEventData& d) {
    _dragging = false;
    float elapsed = static_cast<float>(engine::Time::time()) - _beginTime;
    // A drag that ends in the frame it began has no speed to judge: it is no swipe.
    if (_useSwipeBySpeed && elapsed > 0 && elapsed <= _swipeThresholdTime) {
        // Positive when the pointer moved left, which brings in the next item. Going from 300 to
        // 270 in 0.1 s gives 300 units per second; with a width of 640 and a sensitivity of 0.3
        // the threshold is 192, so this counts as a swipe.
        float speed = (_beginPosX - d.screenPosition.x) / elapsed;
        if (std::fabs(speed) >= rt()->rect().width * _swipeSensitivity) {
            if (speed < 0)
                Prev(false);
            else
                Next(false);
            return;
        }
    }
    SetTarget(NearestItem());
}

// Measures how far each item is from the place the first item takes at content x 0. With a = 320
// and b = -400, items at 320 and 920 are 400 and 200 away, so the second wins; on a tie the
// earlier item stays.
RectTransform* HorizontalScrollRectSnap::NearestItem() const {
    if (_items.empty() || !_items.front()) return nullptr;
    engine::ScrollRect* s = _sr.get_if();
    RectTransform* content = s ? s->content.get_if() : nullptr;
    float b = content ? content->anchoredPosition.x : 0;
    float a = _items.front()->anchoredPosition.x;
    RectTransform* best = nullptr;
    float bestDistance = 0;
    for (const auto& ref : _items) {
        RectTransform* item = ref.get_if();
        if (!item) continue;
        float distance = std::fabs(item->anchoredPosition.x + b - a);
        if (!best || distance < bestDistance) {
            best = item;
            bestDistance = distance;
        }
    }
    return best;
}

// Places the content first and then goes through SetTarget, so a jump is announced like a glide;
// the next Update finds the row in place and clears the target.
void HorizontalScrollRectSnap::JumpTo(RectTransform* item) {
    engine::ScrollRect* s = sr();
    RectTransform* content = s ? s->content.get_if() : nullptr;
    if (content && !_items.empty() && _items.front())
        content->anchoredPosition = {-(item->anchoredPosition.x - _items.front()->anchoredPosition.x), 0};
    SetTarget(item);
}

// Counts from the target while a glide is under way, so two quick Next calls from a target of 2
// lead to 4. A swipe has no target left and counts from the item nearest at release.
void HorizontalScrollRectSnap::Step(int by, bool immediately) {
    RectTransform* from = _targetItem.get_if();
    if (!from) from = NearestItem();
    if (!from) return;
    int index = IndexOf(from);
    int last = static_cast<int>(_items.size()) - 1;
    // At either end the index stays put, and even an immediate call then glides back to that item
    // instead of jumping.
    bool stepped = false;
    if (by < 0 && index > 0) {
        index -= 1;
        stepped = true;
    } else if (by > 0 && index < last) {
        index += 1;
        stepped = true;
    }
    RectTransform* item = _items[static_cast<size_t>(index)].get_if();
    if (!item) return;
    if (immediately && stepped)
        JumpTo(item);
    else
        SetTarget(item);
}

void HorizontalScrollRectSnap::Prev(bool immediately) {
    Step(-1, immediately);
}

void HorizontalScrollRectSnap::Next(bool immediately) {
    Step(1, immediately);
}

void HorizontalScrollRectSnap::Move(int index, bool immediately) {
    // The range is tested before the slot is read. Until the first Refresh the list is empty, so
    // every index is refused.
    if (index < 0 || index >= static_cast<int>(_items.size()) || !_items[static_cast<size_t>(index)]) {
        DependencyResolver::Debugger::LogWarning("HorizontalScrollRectSnap::Move : no item " +
                                                 std::to_string(index) + " of " +
                                                 std::to_string(_items.size()));
        return;
    }
    RectTransform* item = _items[static_cast<size_t>(index)].get_if();
    if (immediately)
        JumpTo(item);
    else
        SetTarget(item);
}

}  // namespace OrvModule
