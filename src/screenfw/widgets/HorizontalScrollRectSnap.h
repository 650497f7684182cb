#pragma once
// Turns a horizontal scroll rect into a pager: the content's active children stand in one row,
// the first and last centred by insets; a drag moves the row freely and on release it glides to
// one item (the nearest, or the next or previous after a quick swipe), covering `_snapSpeed` of
// the way each frame. An optional row of dots above or below the view marks the current item.
// Changes go to OnChangeItem and to the listener object's IScrollRectSnap.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "screenfw/widgets/ChangeItemEvent.h"

namespace OrvModule {

class IScrollRectSnap {
  public:
    virtual ~IScrollRectSnap() = default;
    virtual void OnChangeItem(int itemIndex, engine::RectTransform* item) = 0;
    virtual void OnUpdateItem(int itemIndex, engine::RectTransform* item) = 0;
};

class HorizontalScrollRectSnap : public engine::Component {
  public:
    enum class ITEM_INDICATOR_ALIGN { DISABLE = 0, TOP = 1, BOTTOM = 2 };

    engine::Ref<engine::GameObject> EventListener() const { return _eventListener; }
    void EventListener(engine::Ref<engine::GameObject> v) {
        _eventListener = v;
        _listener = {};
    }
    engine::SpritePtr ActiveIcon() const { return _activeIcon; }
    void ActiveIcon(engine::SpritePtr v) { _activeIcon = std::move(v); }
    engine::SpritePtr DeactiveIcon() const { return _deactiveIcon; }
    void DeactiveIcon(engine::SpritePtr v) { _deactiveIcon = std::move(v); }
    bool UseScreenSpacing() const { return _useScreenSpacing; }
    void UseScreenSpacing(bool v) { _useScreenSpacing = v; }
    float SnapSpeed() const { return _snapSpeed; }
    void SnapSpeed(float v) { _snapSpeed = v; }
    bool UseSwipeBySpeed() const { return _useSwipeBySpeed; }
    void UseSwipeBySpeed(bool v) { _useSwipeBySpeed = v; }
    float SwipeThresholdTime() const { return _swipeThresholdTime; }
    void SwipeThresholdTime(float v) { _swipeThresholdTime = v; }
    float SwipeSensitivity() const { return _swipeSensitivity; }
    void SwipeSensitivity(float v) { _swipeSensitivity = v; }
    // Writing a different value rebuilds the dots.
    ITEM_INDICATOR_ALIGN ItemIndicatorAlign() const { return _itemIndicatorAlign; }
    void ItemIndicatorAlign(ITEM_INDICATOR_ALIGN v);
    float IndicatorInterval() const { return _indicatorInterval; }
    void IndicatorInterval(float v);
    float IndicatorOffset() const { return _indicatorOffset; }
    void IndicatorOffset(float v);

    ChangeItemEvent& OnChangeItem();

    // Re-reads the active items and lays out the content.
    void Refresh();
    // The neighbour of the target (or, without one, of the nearest item); `immediately` jumps.
    void Prev(bool immediately = false);
    void Next(bool immediately = false);
    // To item `index`; an index no item has is reported and ignored.
    void Move(int index, bool immediately = false);

    void Start() override;
    void Update() override;
    void OnBeginDrag(const engine::PointerEventData& d) override;
    void OnDrag(const engine::PointerEventData& d) override;
    void OnEndDrag(const engine::PointerEventData& d) override;
    uint32_t pointerHooks() const override { return engine::PointerHook::Dragging; }
    std::string TypeName() const override { return "OrvModule.HorizontalScrollRectSnap"; }

    // Read by tests and the demo.
    const std::vector<engine::Ref<engine::RectTransform>>& items() const { return _items; }
    const std::vector<engine::Ref<engine::Image>>& icons() const { return _icons; }
    engine::RectTransform* indicatorParent() const { return _indicatorParent.get_if(); }
    engine::RectTransform* targetItem() const { return _targetItem.get_if(); }
    int lastIndex = 0;

  private:
    engine::ScrollRect* sr();
    engine::RectTransform* rt();
    IScrollRectSnap* listener();
    void RebuildIndicator();
    void ShowCurrentDot();
    void SetTarget(engine::RectTransform* item);
    int IndexOf(const engine::RectTransform* item) const;
    engine::RectTransform* NearestItem() const;
    void JumpTo(engine::RectTransform* item);
    void Step(int by, bool immediately);
    float ViewWidth();

    engine::Ref<engine::GameObject> _eventListener;
    ITEM_INDICATOR_ALIGN _itemIndicatorAlign = ITEM_INDICATOR_ALIGN::DISABLE;
    engine::SpritePtr _activeIcon;
    engine::SpritePtr _deactiveIcon;
    float _indicatorInterval = 0;
    float _indicatorOffset = 0;
    bool _useScreenSpacing = false;
    float _snapSpeed = 0.5f;
    bool _useSwipeBySpeed = true;
    float _swipeThresholdTime = 0.2f;
    float _swipeSensitivity = 0.3f;

    engine::Ref<engine::ScrollRect> _sr;
    engine::Ref<engine::HorizontalLayoutGroup> _hlg;
    engine::Ref<engine::ContentSizeFitter> _csf;
    engine::Ref<engine::RectTransform> _rt;
    engine::Ref<engine::RectTransform> _targetItem;
    engine::Ref<engine::Component> _listener;  // the listener object's IScrollRectSnap
    std::unique_ptr<ChangeItemEvent> _onChangeItem;
    engine::Ref<engine::RectTransform> _indicatorParent;
    bool _dragging = false;
    float _beginTime = 0;
    float _beginPosX = 0;
    std::vector<engine::Ref<engine::RectTransform>> _items;
    std::vector<engine::Ref<engine::Image>> _icons;
};

}  // namespace OrvModule
