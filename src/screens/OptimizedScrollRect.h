#pragma once
// A vertical scroll view for long lists whose cells are not all alive at once. The live cells are
// exactly the children of m_Content, in item order: child k shows item itemTypeStart + k, so
// itemTypeEnd - itemTypeStart is the number of children. As the content moves, rows far out of
// view go back to the owner (OnRelease) and new ones are asked for (OnInstantiate, then
// OnUpdateItemInfo) at the edge coming into view; the content shifts by the size of each row
// added or removed at the anchored end so that nothing visible jumps. Besides that it scrolls like
// a UI scroll rect (drag, wheel, elastic or clamped edges, inertia, scroll bars, a value-changed
// event), with the normalized position measured in items: vertical 0 puts the first item at the
// view's top, 1 the last at its bottom.
//
// The owner sets the callbacks and totalCount before the first fill, and must take a released
// cell out of the content inside OnRelease (the view reads the new first or last child at once).
// Without OnInstantiate, or when it answers none, no cell is made and no index moves; without
// OnRelease nothing is ever released.
#include <array>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutHooks.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiSystem.h"

class OptimizedScrollRect : public engine::Component,
                            public engine::ILayoutElement,
                            public engine::ILayoutController,
                            public engine::CanvasElement {
  public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };
    enum class ScrollbarVisibility { Permanent = 0, AutoHide = 1, AutoHideAndExpandViewport = 2 };

    // An axis-aligned box in the viewport's local space.
    struct Bounds {
        engine::Vector2 center, size;
        engine::Vector2 min() const { return center - size * 0.5f; }
        engine::Vector2 max() const { return center + size * 0.5f; }
        bool operator==(const Bounds&) const = default;
    };

    std::function<void(engine::RectTransform&)> OnRelease;
    std::function<engine::RectTransform*(int)> OnInstantiate;
    std::function<void(engine::RectTransform&, int)> OnUpdateItemInfo;
    std::function<void()> onBeginDrag, onDrag, onEndDrag;

    int totalCount = 0;   // negative: an endless list
    float threshold = 0;  // only grows: max(threshold, 1.5 x every row added)
    bool reverseDirection = false;
    float rubberScale = 1;
    int itemTypeStart = 0;
    int itemTypeEnd = 0;
    int directionSign = 0;

    // Scene settings.
    engine::Ref<engine::RectTransform> m_Content;
    bool m_Horizontal = true;
    bool m_Vertical = true;
    MovementType m_MovementType = MovementType::Elastic;
    float m_Elasticity = 0.1f;
    bool m_Inertia = true;
    float m_DecelerationRate = 0.135f;
    float m_ScrollSensitivity = 1;
    engine::Ref<engine::RectTransform> m_Viewport;
    engine::Ref<engine::Scrollbar> m_HorizontalScrollbar, m_VerticalScrollbar;
    ScrollbarVisibility m_HorizontalScrollbarVisibility = ScrollbarVisibility::Permanent;
    ScrollbarVisibility m_VerticalScrollbarVisibility = ScrollbarVisibility::Permanent;
    float m_HorizontalScrollbarSpacing = 0, m_VerticalScrollbarSpacing = 0;
    engine::UiEvent<engine::Vector2> m_OnValueChanged;
    float flexibleWidth = -1;

    // Working state (read by tests and the demo).
    engine::Vector2 m_PointerStartLocalCursor;
    engine::Vector2 m_ContentStartPosition;
    Bounds m_ContentBounds, m_ViewBounds;
    engine::Vector2 m_Velocity;
    bool m_Dragging = false;
    engine::Vector2 m_PrevPosition;
    Bounds m_PrevContentBounds, m_PrevViewBounds;
    bool m_HasRebuiltLayout = false;
    bool m_HSliderExpand = false, m_VSliderExpand = false;
    float m_HSliderHeight = 0, m_VSliderWidth = 0;

    // Owner operations.
    void RefillCells(int offset = 0);
    void RefillCellsFromEnd(int offset = 0);
    void RefreshCells();
    void ClearCells();
    void SrollToCell(int index, float speed);
    virtual void StopMovement() { m_Velocity = {}; }

    engine::RectTransform* content() const { return m_Content.get_if(); }
    engine::RectTransform* viewRect() const;
    engine::Vector2 velocity() const { return m_Velocity; }
    void SetVelocity(engine::Vector2 v) { m_Velocity = v; }
    engine::Vector2 normalizedPosition();
    void SetNormalizedPosition(engine::Vector2 v);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(v, 1); }
    void SetHorizontalScrollbar(engine::Scrollbar* bar);
    void SetVerticalScrollbar(engine::Scrollbar* bar);

    // Sizes and rows.
    float contentSpacing();
    int contentConstraintCount();
    virtual float GetSize(engine::RectTransform& item);
    virtual float GetDimension(engine::Vector2 v) const { return v.y; }
    virtual engine::Vector2 GetVector(float v) const { return {0, v}; }
    float NewItemAtEnd();
    float NewItemAtStart();
    float DeleteItemAtEnd();
    float DeleteItemAtStart();
    virtual bool UpdateItems(const Bounds& viewBounds, const Bounds& contentBounds);
    void UpdateBounds(bool updateItems);
    Bounds GetBounds() const;
    Bounds GetBounds4Item(int index) const;
    engine::Vector2 CalculateOffset(engine::Vector2 delta) const;
    virtual void SetContentAnchoredPosition(engine::Vector2 position);

    // Engine hooks.
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void Rebuild(engine::CanvasUpdate phase) override;
    virtual void LayoutComplete() {}
    virtual void GraphicUpdateComplete() {}
    void OnScroll(const engine::PointerEventData& d) override;
    void OnInitializePotentialDrag(const engine::PointerEventData& d) override;
    void OnBeginDrag(const engine::PointerEventData& d) override;
    void OnEndDrag(const engine::PointerEventData& d) override;
    void OnDrag(const engine::PointerEventData& d) override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    float LayoutFlexibleWidth() const override { return flexibleWidth; }
    int LayoutPriority() const override { return -1; }
    int layoutOrder() const override { return 0; }
    uint32_t roles() const override {
        return engine::ComponentRole::LayoutController | engine::ComponentRole::LayoutElement;
    }
    uint32_t pointerHooks() const override {
        return engine::PointerHook::Dragging | engine::PointerHook::Scroll |
               engine::PointerHook::PotentialDrag;
    }
    std::string TypeName() const override { return "OptimizedScrollRect"; }

  private:
    bool IsActive() const { return isActiveAndEnabled() && m_Content; }
    engine::RectTransform* InstantiateNextItem(int itemIdx);
    void Release(engine::RectTransform& cell);
    void ReleaseAll();
    // Moves the content and both recorded positions, so that a drag in progress does not jump.
    void Shift(float dy);
    void SetNormalizedPosition(float value, int axis);
    float NormalizedPosition(int axis);
    void EnsureLayoutHasRebuilt();
    void UpdateCachedData();
    void UpdateScrollbars(engine::Vector2 offset);
    void UpdateScrollbarVisibility();
    void UpdateScrollbarLayout();
    void UpdatePrevData();
    void ListenTo(engine::Scrollbar* bar, int axis);
    bool hScrollingNeeded() const { return m_ContentBounds.size.x > m_ViewBounds.size.x + 0.01f; }
    // Also while rows outside the live window remain: cells that just fill the view hide none.
    bool vScrollingNeeded() const {
        return m_ContentBounds.size.y > m_ViewBounds.size.y + 0.01f || totalCount < 0 || itemTypeStart > 0 ||
               itemTypeEnd < totalCount;
    }
    Bounds ViewBox() const;
    Bounds BoxInView(const engine::RectTransform& rect) const;
    void RebuildContentLayout();
    // Clamped: back inside the list's ends after rows came in.
    void ClampToEnds();
    engine::Routine ScrollToCellCoroutine(int index, float speed);

    float m_ContentSpacing = -1;
    engine::Ref<engine::GridLayoutGroup> m_GridLayout;
    bool m_GridMeasured = false;
    int m_ContentConstraintCount = 0;
    engine::Ref<engine::RectTransform> m_HorizontalScrollbarRect, m_VerticalScrollbarRect;
    std::vector<engine::Ref<engine::Scrollbar>>
        listened_;  // bars our listener is on (it checks which is current)
};
