/*
 * Scrolls a long list through a small window of live cells, those with indexes from itemTypeStart
 * up to but not including itemTypeEnd. Drags, wheel steps, bar moves, inertia and
 * ScrollToCellCoroutine change the content's position, then UpdateBounds measures the view and
 * content boxes and lets UpdateItems add or release rows at either end. Shift hides the jump this
 * causes from the drag and speed bookkeeping. LateUpdate runs the motion and reports changes to
 * the bars and listeners. Child order under the content must match index order, and a negative
 * totalCount means an endless list.
 */
#include "screens/OptimizedScrollRect.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PotentialDrag.h"
#include "engine/ui/ScrollMath.h"

using engine::RectTransform;
using engine::Vector2;

namespace {

// Returns a reference so that code looping over both axes can write through it; 0 is x, anything
// else is y.
float& Axis(Vector2& v, int a) {
    return a == 0 ? v.x : v.y;
}

// Stream formatting gives the short form, 0.5 where std::to_string would give 0.500000.
std::string Number(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The index must lie within the child list, as nothing checks it here. The result is null for a
// child without a RectTransform.
RectTransform* ChildRect(const RectTransform& parent, int i) {
    return parent.gameObject().children()[static_cast<size_t>(i)]->GetComponent<RectTransform>();
}

int ChildCount(const RectTransform& rect) {
    return static_cast<int>(rect.gameObject().children().size());
}

}  // namespace

// ---- creation and settings ----

void OptimizedScrollRect::Awake() {
    directionSign = -1;
}

// Without a viewport of its own the list clips against its own rect. UpdateCachedData then finds
// that the view is not a child and turns viewport expansion off.
RectTransform* OptimizedScrollRect::viewRect() const {
    if (auto* v = m_Viewport.get_if()) return v;
    return GetComponent<RectTransform>();
}

// The listener holds Refs and looks both ends up again on each call, so a view or bar that has
// gone makes it do nothing. It also checks which bar is current, because a replaced bar keeps its
// listener.
void OptimizedScrollRect::ListenTo(engine::Scrollbar* bar, int axis) {
    if (!bar) return;
    for (auto& b : listened_)
        if (b.get_if() == bar) return;
    listened_.emplace_back(bar);
    engine::Ref<engine::Component> self(this);
    engine::Ref<engine::Scrollbar> from(bar);
    // One listener per bar for good: it acts only while this bar is the view's bar on that axis.
    bar->onValueChanged.AddListener([self, from, axis](float v) {
        auto* view = dynamic_cast<OptimizedScrollRect*>(self.get_if());
        if (!view || !view->isActiveAndEnabled()) return;
        const auto& current = axis == 0 ? view->m_HorizontalScrollbar : view->m_VerticalScrollbar;
        if (current.get_if() != from.get_if() || !from) return;
        view->SetNormalizedPosition(v, axis);
    });
}

// While the view is inactive the bar is just stored; OnEnable hooks it up later.
void OptimizedScrollRect::SetHorizontalScrollbar(engine::Scrollbar* bar) {
    m_HorizontalScrollbar = bar;
    if (isActiveAndEnabled()) ListenTo(bar, 0);
}

void OptimizedScrollRect::SetVerticalScrollbar(engine::Scrollbar* bar) {
    m_VerticalScrollbar = bar;
    if (isActiveAndEnabled()) ListenTo(bar, 1);
}

// Registration is what brings the Rebuild calls, whose last phase sets m_HasRebuiltLayout.
// ListenTo skips bars it already knows, so enabling again adds no second listener.
void OptimizedScrollRect::OnEnable() {
    engine::PotentialDragSystem::Enable();
    ListenTo(m_HorizontalScrollbar.get_if(), 0);
    ListenTo(m_VerticalScrollbar.get_if(), 1);
    engine::Engine::Get().System<engine::UiSystem>().RegisterForRebuild(this);
}

void OptimizedScrollRect::OnDisable() {
    // The system is looked up and tested for null here, so disabling also works when there is no
    // UiSystem to unregister from.
    if (auto* ui = engine::Engine::Get().FindSystem<engine::UiSystem>()) ui->UnregisterForRebuild(this);
    // Clearing the flag makes the next EnsureLayoutHasRebuilt after enabling ask for a fresh
    // layout before any box is used.
    m_HasRebuiltLayout = false;
    m_Velocity = {};
}

// ---- sizes ----

float OptimizedScrollRect::contentSpacing() {
    // A negative value means not measured yet; the result is kept after the first call. That call
    // also fills m_GridLayout, which GetSize depends on.
    if (m_ContentSpacing >= 0) return m_ContentSpacing;
    m_ContentSpacing = 0;
    RectTransform* c = content();
    if (!c) return m_ContentSpacing;
    if (auto* linear = c->GetComponent<engine::LayoutGroup>()) m_ContentSpacing = linear->spacing;
    if (auto* grid = c->GetComponent<engine::GridLayoutGroup>()) {
        m_GridLayout = grid;
        m_ContentSpacing = std::fabs(grid->spacing.y);
    }
    return m_ContentSpacing;
}

int OptimizedScrollRect::contentConstraintCount() {
    // Cached, and held at 1 or more because the row code divides by it with the % operator.
    if (m_ContentConstraintCount > 0) return m_ContentConstraintCount;
    m_ContentConstraintCount = 1;
    RectTransform* c = content();
    if (auto* grid = c ? c->GetComponent<engine::GridLayoutGroup>() : nullptr) {
        if (grid->constraint == engine::GridLayoutGroup::Constraint::Flexible)
            engine::Log::Warning("A flexible grid constraint is not supported: its constraint count is used");
        m_ContentConstraintCount = std::max(1, grid->constraintCount);
    }
    return m_ContentConstraintCount;
}

float OptimizedScrollRect::GetSize(RectTransform& item) {
    // Must come before the grid test, since contentSpacing is what finds the grid. The result is
    // one row's pitch: a cell 100 high with spacing 10 counts as 110.
    float size = contentSpacing();
    if (auto* grid = m_GridLayout.get_if())
        size += grid->cellSize.y;
    else
        size += engine::PreferredHeight(item);
    return size;
}

// ---- cells ----

RectTransform* OptimizedScrollRect::InstantiateNextItem(int itemIdx) {
    // Gets a cell from the owner's callback, puts it under the content as the last child and only
    // then has it filled in. Null means no cell was made, and callers must then leave their
    // indexes alone.
    RectTransform* c = content();
    if (!OnInstantiate || !c) return nullptr;
    RectTransform* cell = OnInstantiate(itemIdx);
    if (!cell) return nullptr;
    cell->gameObject().SetParent(&c->gameObject(), false);
    cell->gameObject().SetActive(true);
    if (OnUpdateItemInfo) OnUpdateItemInfo(*cell, itemIdx);
    return cell;
}

void OptimizedScrollRect::Release(RectTransform& cell) {
    // Callers test OnRelease first, because calling an empty std::function throws.
    OnRelease(cell);
}

void OptimizedScrollRect::ReleaseAll() {
    RectTransform* c = content();
    if (!c || !OnRelease) return;
    // Last to first; a cell the owner leaves in place is not asked for twice.
    for (int i = ChildCount(*c) - 1; i >= 0; --i) {
        // The count is read again on each pass, since the owner's callback may take out more than
        // one child.
        if (i >= ChildCount(*c)) continue;
        if (RectTransform* cell = ChildRect(*c, i)) Release(*cell);
    }
}

// Moves the content together with the two positions it is compared with. Without that, a row added
// or released during a drag would look like a sudden movement: LateUpdate would measure a false
// speed and OnDrag would jump back.
void OptimizedScrollRect::Shift(float dy) {
    Vector2 d = GetVector(dy);
    if (RectTransform* c = content()) c->anchoredPosition = c->anchoredPosition + d;
    m_PrevPosition = m_PrevPosition + d;
    m_ContentStartPosition = m_ContentStartPosition + d;
}

// Adds a row after the window and returns its height with spacing, or 0 when the list has ended or
// no cell could be made. Callers loop on the result, so 0 is their stop signal.
float OptimizedScrollRect::NewItemAtEnd() {
    RectTransform* c = content();
    if (!c || (totalCount >= 0 && itemTypeEnd >= totalCount)) return 0;
    float size = 0;
    // With 3 per row and 7 children, 3 - 7 % 3 = 2 cells are made; with 6 children a whole row of
    // 3 is made.
    int per = contentConstraintCount();
    // A partly filled last row is completed first.
    int count = per - (ChildCount(*c) % per);
    for (int i = 0; i < count; ++i) {
        RectTransform* cell = InstantiateNextItem(itemTypeEnd);
        if (!cell) break;  // none made: the indexes stay with the children
        size = std::max(GetSize(*cell), size);
        ++itemTypeEnd;
        if (totalCount >= 0 && itemTypeEnd >= totalCount) break;
    }
    // One and a half times the tallest row seen so far, so 150 for rows of 100. UpdateItems lets
    // content stick out this far before it releases a row, which keeps a row at the edge from
    // being made and released in turn.
    threshold = std::max(threshold, size * 1.5f);
    // In a reversed list a row at the end would push the visible rows, so the content moves by the
    // same height the other way.
    if (reverseDirection && size > 0) Shift(-size);
    return size;
}

// Adds a whole row before the window. A counted list refuses when fewer than a full row of indexes
// is left, while an endless one goes on into negative indexes.
float OptimizedScrollRect::NewItemAtStart() {
    RectTransform* c = content();
    int per = contentConstraintCount();
    if (!c || (totalCount >= 0 && itemTypeStart - per < 0)) return 0;
    float size = 0;
    for (int i = 0; i < per; ++i) {
        // Cells are made from the highest index down and each is moved to the front, which leaves
        // the children in rising order. From itemTypeStart 6 with 3 per row come 5, 4 and 3.
        RectTransform* cell = InstantiateNextItem(itemTypeStart - 1);
        if (!cell) break;
        --itemTypeStart;
        cell->transform().SetAsFirstSibling();
        size = std::max(GetSize(*cell), size);
    }
    threshold = std::max(threshold, size * 1.5f);
    // Rows above the visible ones push them down in a normal list; moving the content up by the
    // same height keeps them still on screen.
    if (!reverseDirection && size > 0) Shift(size);
    return size;
}

// Releases the last row and returns its height, or 0 when nothing may go. It counts on OnRelease
// taking the cell out of the content, because each pass picks the last child anew.
float OptimizedScrollRect::DeleteItemAtEnd() {
    RectTransform* c = content();
    if (!c || !OnRelease || ChildCount(*c) == 0) return 0;
    bool moving = m_Dragging || m_Velocity != Vector2{};
    int per = contentConstraintCount();
    // While the list moves, the end keeps its cells as long as the first row of a counted list is
    // live.
    if (moving && totalCount >= 0 && itemTypeStart < per) return 0;
    float size = 0;
    for (int i = 0; i < per; ++i) {
        RectTransform* last = ChildRect(*c, ChildCount(*c) - 1);
        if (!last) break;
        size = std::max(GetSize(*last), size);
        Release(*last);
        --itemTypeEnd;
        // Stops at a row boundary so that a partly filled last row goes alone. With 3 per row and
        // itemTypeEnd 8, cells 7 and 6 are released and the end rests at 6.
        if (itemTypeEnd % per == 0 || ChildCount(*c) == 0) break;
    }
    if (reverseDirection && size > 0) Shift(size);
    return size;
}

float OptimizedScrollRect::DeleteItemAtStart() {
    RectTransform* c = content();
    if (!c || !OnRelease || ChildCount(*c) == 0) return 0;
    bool moving = m_Dragging || m_Velocity != Vector2{};
    int per = contentConstraintCount();
    // The mirror of the rule in DeleteItemAtEnd: during movement the start keeps its cells once
    // the window has reached the list's last items.
    if (moving && totalCount >= 0 && itemTypeEnd >= totalCount - 1) return 0;
    float size = 0;
    for (int i = 0; i < per; ++i) {
        RectTransform* first = ChildRect(*c, 0);
        if (!first) break;
        size = std::max(GetSize(*first), size);
        // The next child becomes child 0 once this one has left the content, so the loop reads
        // index 0 each time.
        Release(*first);
        ++itemTypeStart;
        if (ChildCount(*c) == 0) break;
    }
    // The rows below would move up into the freed space, so the content is moved down by that
    // height.
    if (!reverseDirection && size > 0) Shift(-size);
    return size;
}

// Compares the vertical edges and returns true when any row came or went, which tells UpdateBounds
// to lay out and measure again. The boxes passed in are not refreshed during the loops; the
// heights returned are summed to stand for the moved edge.
bool OptimizedScrollRect::UpdateItems(const Bounds& viewBounds, const Bounds& contentBounds) {
    bool changed = false;
    const float viewMin = viewBounds.min().y, viewMax = viewBounds.max().y;
    const float contentMin = contentBounds.min().y, contentMax = contentBounds.max().y;
    if (viewMin < contentMin) {
        // With the view's bottom at -500, the content's at -300 and rows of 110, the first row
        // brings the edge to -410, the second to -520, and the loop ends. A size of 0 ends it too,
        // or an exhausted list would spin forever.
        float size = NewItemAtEnd(), total = size;
        while (size > 0 && viewMin < contentMin - total) {
            size = NewItemAtEnd();
            total += size;
        }
        if (total > 0) changed = true;
    }
    if (viewMax > contentMax) {
        float size = NewItemAtStart(), total = size;
        while (size > 0 && viewMax > contentMax + total) {
            size = NewItemAtStart();
            total += size;
        }
        if (total > 0) changed = true;
    }
    if (viewMin > contentMin + threshold) {
        // This runs after the adding steps, which may have raised threshold, so the release test
        // uses the newest margin.
        float size = DeleteItemAtEnd(), total = size;
        while (size > 0 && viewMin > contentMin + threshold + total) {
            size = DeleteItemAtEnd();
            total += size;
        }
        if (total > 0) changed = true;
    }
    // The factor multiplies the view's top coordinate itself (kept as the list was tuned).
    if (viewMax * 1.5f < contentMax - threshold) {
        float size = DeleteItemAtStart(), total = size;
        while (size > 0 && viewMax * 1.5f < contentMax - threshold - total) {
            size = DeleteItemAtStart();
            total += size;
        }
        if (total > 0) changed = true;
    }
    return changed;
}

// ---- boxes ----

OptimizedScrollRect::Bounds OptimizedScrollRect::ViewBox() const {
    // The view box is in the viewport's own local space, the same space BoxInView converts into,
    // so the two can be compared directly.
    RectTransform* v = viewRect();
    if (!v) return {};
    engine::Rect r = v->rect();
    return {{r.x + r.width / 2, r.y + r.height / 2}, {r.width, r.height}};
}

OptimizedScrollRect::Bounds OptimizedScrollRect::BoxInView(const RectTransform& rect) const {
    RectTransform* view = viewRect();
    engine::Rect r = rect.rect();
    // From the rect values up to the viewport (they are current before the layout pass has placed
    // the transforms); through world corners when a scale or a turn stands between.
    Vector2 offset;
    const RectTransform* at = &rect;
    bool plain = true;
    while (at && at != view) {
        engine::Vector3 s = at->transform().localScale();
        // A parent chain that ends before the viewport is reached also leaves the simple path,
        // since summed offsets would then mean nothing.
        if (s.x != 1 || s.y != 1 || at->transform().localEulerAngles().z != 0 || !at->parentRect()) {
            plain = false;
            break;
        }
        engine::Vector3 p = at->LayoutPosition();
        offset = offset + Vector2{p.x, p.y};
        at = at->parentRect();
    }
    if (plain && at == view)
        return {{offset.x + r.x + r.width / 2, offset.y + r.y + r.height / 2}, {r.width, r.height}};
    if (!view) return {};
    auto corners = rect.GetWorldCorners();
    // Both corners start from the first transformed point rather than from zero, which would
    // wrongly pull the origin into the box.
    Vector2 lo = view->WorldToLocal(corners[0]), hi = lo;
    for (auto& w : corners) {
        Vector2 l = view->WorldToLocal(w);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    return {(lo + hi) * 0.5f, hi - lo};
}

OptimizedScrollRect::Bounds OptimizedScrollRect::GetBounds() const {
    RectTransform* c = content();
    return c ? BoxInView(*c) : Bounds{};
}

OptimizedScrollRect::Bounds OptimizedScrollRect::GetBounds4Item(int index) const {
    RectTransform* c = content();
    // Children follow index order, so item 23 in a window starting at 20 is child 3. An item
    // outside the window gives an empty box.
    int k = index - itemTypeStart;
    if (!c || k < 0 || k >= ChildCount(*c)) return {};
    RectTransform* cell = ChildRect(*c, k);
    return cell ? BoxInView(*cell) : Bounds{};
}

void OptimizedScrollRect::RebuildContentLayout() {
    if (RectTransform* c = content()) engine::Engine::Get().System<engine::UiSystem>().LayoutNow(*c);
}

// Refreshes both boxes, and with updateItems also the live rows. Methods that only need to measure
// pass false, so the window stays as it is.
void OptimizedScrollRect::UpdateBounds(bool updateItems) {
    m_ViewBounds = ViewBox();
    m_ContentBounds = GetBounds();
    RectTransform* c = content();
    if (!c) return;
    // Rows are decided on the measured content box, before it is padded below. A padded box would
    // already cover the view, and the missing rows would not be asked for.
    if (updateItems && UpdateItems(m_ViewBounds, m_ContentBounds)) {
        RebuildContentLayout();
        m_ContentBounds = GetBounds();
    }
    // At least the view's size, grown about the content's pivot.
    for (int a = 0; a < 2; ++a) {
        float excess = Axis(m_ViewBounds.size, a) - Axis(m_ContentBounds.size, a);
        if (excess > 0) {
            // With a view of 500, content of 300 and pivot y at 1, the excess is 200 and the
            // centre drops by 100, so the top edge stays where it was and the box grows downward.
            Axis(m_ContentBounds.center, a) -= excess * (Axis(c->pivot, a) - 0.5f);
            Axis(m_ContentBounds.size, a) = Axis(m_ViewBounds.size, a);
        }
    }
}

// Returns the correction that would bring the content's edges back to the view's if it first moved
// by delta; zero means no edge is exposed. UpdateBounds has made the content box at least as large
// as the view, so testing one edge and then the other is enough.
Vector2 OptimizedScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (m_MovementType == MovementType::Unrestricted) return offset;
    Vector2 min = m_ContentBounds.min() + delta, max = m_ContentBounds.max() + delta;
    Vector2 vmin = m_ViewBounds.min(), vmax = m_ViewBounds.max();
    if (m_Horizontal) {
        if (min.x > vmin.x)
            offset.x = vmin.x - min.x;
        else if (max.x < vmax.x)
            offset.x = vmax.x - max.x;
    }
    if (m_Vertical) {
        // Clamped stops at the list's ends, not at the live window's: an edge whose next row is
        // still to come lets the content move on, and the row comes in.
        bool clamped = m_MovementType == MovementType::Clamped;
        bool firstLive = !clamped || (totalCount >= 0 && itemTypeStart <= 0);
        bool lastLive = !clamped || (totalCount >= 0 && itemTypeEnd >= totalCount);
        if (max.y < vmax.y) {
            // With the view's top at 0 and the content's at -30, the offset is 30, which moves the
            // content up to close the gap.
            if (firstLive) offset.y = vmax.y - max.y;
        } else if (min.y > vmin.y) {
            if (lastLive) offset.y = vmin.y - min.y;
        }
    }
    return offset;
}

// A second check for after a move, because the move may have brought in the list's last row and so
// turned an open edge into a real end.
void OptimizedScrollRect::ClampToEnds() {
    if (m_MovementType != MovementType::Clamped || !content()) return;
    Vector2 offset = CalculateOffset({});
    if (offset != Vector2{}) SetContentAnchoredPosition(content()->anchoredPosition + offset);
}

void OptimizedScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content();
    if (!c) return;
    // A locked axis keeps its present value, whatever the caller worked out for it.
    if (!m_Horizontal) position.x = c->anchoredPosition.x;
    if (!m_Vertical) position.y = c->anchoredPosition.y;
    // An unchanged position skips UpdateBounds, so rows come and go only when the content really
    // moves.
    if (position != c->anchoredPosition) {
        c->anchoredPosition = position;
        UpdateBounds(true);
    }
}

// ---- owner operations ----

void OptimizedScrollRect::RefillCells(int offset) {
    RectTransform* c = content();
    if (!c) return;
    StopMovement();
    itemTypeStart = itemTypeEnd = reverseDirection ? totalCount - offset : offset;
    if (totalCount >= 0 && itemTypeStart % contentConstraintCount() != 0)
        engine::Log::Warning("Grid will become strange since we can't fill items in the first line");
    // The old cells must go first: NewItemAtEnd works out how many cells complete a row from the
    // number of children.
    ReleaseAll();
    float sizeToFill = viewRect() ? viewRect()->rect().height : 0, sizeFilled = 0;
    while (sizeFilled < sizeToFill) {
        float size = reverseDirection ? NewItemAtStart() : NewItemAtEnd();
        if (size <= 0) break;
        sizeFilled += size;
    }
    c->anchoredPosition = {c->anchoredPosition.x, 0};
    RebuildContentLayout();  // the boxes of this frame's late step see the new cells
}

// Fills backwards from the far end. With 50 items, offset 0, a view of 500 and rows of 110, five
// rows are made and the window becomes 45 to 50.
void OptimizedScrollRect::RefillCellsFromEnd(int offset) {
    RectTransform* c = content();
    if (!c) return;
    StopMovement();
    itemTypeStart = itemTypeEnd = reverseDirection ? offset : totalCount - offset;
    if (totalCount >= 0 && itemTypeStart % contentConstraintCount() != 0)
        engine::Log::Warning("Grid will become strange since we can't fill items in the last line");
    ReleaseAll();
    float sizeToFill = viewRect() ? viewRect()->rect().height : 0, sizeFilled = 0;
    while (sizeFilled < sizeToFill) {
        float size = reverseDirection ? NewItemAtEnd() : NewItemAtStart();
        if (size <= 0) break;
        sizeFilled += size;
    }
    // Rows that add up to 550 in a view of 500 overshoot by 50, and the content is moved by that
    // amount. The assignment also replaces whatever the Shift calls left in y. A list too short to
    // fill the view stays at 0.
    float y = std::max(0.f, sizeFilled - sizeToFill);
    c->anchoredPosition = {c->anchoredPosition.x, reverseDirection ? -y : y};
    RebuildContentLayout();
}

// Hands the live cells their data again without making new ones, counting itemTypeEnd up afresh.
// If the window starts at 10 with 6 cells and totalCount has dropped to 13, cells 10 to 12 are
// updated and the other three released.
void OptimizedScrollRect::RefreshCells() {
    RectTransform* c = content();
    if (!c || !isActiveAndEnabled()) return;
    itemTypeEnd = itemTypeStart;
    for (int i = 0; i < ChildCount(*c);) {
        RectTransform* cell = ChildRect(*c, i);
        if (cell && (totalCount < 0 || itemTypeEnd < totalCount)) {
            if (OnUpdateItemInfo) OnUpdateItemInfo(*cell, itemTypeEnd);
            ++itemTypeEnd;
            ++i;
        } else if (cell && OnRelease) {
            // The index stays put after a release because the next child slides into this place.
            Release(*cell);
            if (i < ChildCount(*c) && ChildRect(*c, i) == cell) ++i;  // left in place by the owner
        } else {
            ++i;
        }
    }
    RebuildContentLayout();
}

void OptimizedScrollRect::ClearCells() {
    // With totalCount at 0 neither end can add a row, so the list stays empty until the owner sets
    // a count and refills.
    itemTypeStart = itemTypeEnd = totalCount = 0;
    ReleaseAll();
    RebuildContentLayout();
}

void OptimizedScrollRect::SrollToCell(int index, float speed) {
    // An endless list accepts any index, negative ones included.
    if (totalCount >= 0 && (index < 0 || index >= totalCount)) {
        engine::Log::Warning("invalid index " + std::to_string(index));
        return;
    }
    if (speed <= 0) {
        engine::Log::Warning("invalid speed " + Number(speed));
        return;
    }
    // Ends an earlier scroll first, as two running at once would both move the content. It stops
    // the component's other routines as well.
    StopAllRoutines();
    StartRoutine(ScrollToCellCoroutine(index, speed));
}

// Moves the content a step per frame until the wanted item's leading edge meets the view's: the
// top edge, or the bottom one in a reversed list. A drag pauses it, and it carries on once the
// drag ends.
engine::Routine OptimizedScrollRect::ScrollToCellCoroutine(int index, float speed) {
    bool needMoving = true;
    while (needMoving) {
        co_await engine::NextFrame();
        RectTransform* c = content();
        if (!c) break;
        if (m_Dragging) continue;
        // Speed is in units per second of unscaled time, so a frame of 0.02 s at speed 1000 moves
        // 20 units.
        float step = engine::Time::unscaledDeltaTime() * speed;
        float move = 0;
        // An item outside the window has no box to measure, so its index alone picks the
        // direction. Once its row is live the distance is measured.
        if (index < itemTypeStart) {
            move = -step;
        } else if (index >= itemTypeEnd) {
            move = step;
        } else {
            m_ViewBounds = ViewBox();
            Bounds item = GetBounds4Item(index);
            float offset =
                reverseDirection ? m_ViewBounds.min().y - item.min().y : m_ViewBounds.max().y - item.max().y;
            // The list's end already in view: it can go no further that way.
            if (totalCount >= 0) {
                if (offset > 0 && itemTypeEnd == totalCount && !reverseDirection) {
                    if (GetBounds4Item(totalCount - 1).min().y > m_ViewBounds.min().y) needMoving = false;
                } else if (offset < 0 && itemTypeStart == 0 && reverseDirection) {
                    if (GetBounds4Item(0).max().y < m_ViewBounds.max().y) needMoving = false;
                }
            }
            // The last stretch is shorter than a step, so it moves by exactly the distance left
            // and does not swing past the item.
            if (std::fabs(offset) < step) {
                needMoving = false;
                move = offset;
            } else {
                move = offset > 0 ? step : -step;
            }
        }
        if (move != 0) {
            Shift(move);
            // Rows come and go as the content moves, or a cell outside the window is never reached.
            UpdateBounds(true);
        }
    }
    StopMovement();
    // The saved position and boxes are brought up to date, so the next comparison in LateUpdate
    // starts from where the scroll ended.
    UpdatePrevData();
}

// ---- pointer ----

void OptimizedScrollRect::OnInitializePotentialDrag(const engine::PointerEventData& d) {
    if (d.button != 0) return;
    // A press stops a coasting list at once, before it is known whether a drag will follow.
    m_Velocity = {};
}

void OptimizedScrollRect::OnBeginDrag(const engine::PointerEventData& d) {
    if (d.button != 0 || !IsActive()) return;
    // Measures without touching the rows, so CalculateOffset has current boxes from the first drag
    // event on.
    UpdateBounds(false);
    m_PointerStartLocalCursor = {};
    if (RectTransform* v = viewRect())
        v->ScreenPointToLocal(d.pressScreenPosition, &m_PointerStartLocalCursor);
    m_ContentStartPosition = content()->anchoredPosition;
    m_Dragging = true;
    if (onBeginDrag) onBeginDrag();
}

// The active state is not asked for here, so the dragging flag is cleared even on an inactive
// view. The speed is kept, and LateUpdate coasts on with it.
void OptimizedScrollRect::OnEndDrag(const engine::PointerEventData& d) {
    if (d.button != 0) return;
    m_Dragging = false;
    if (onEndDrag) onEndDrag();
}

void OptimizedScrollRect::OnDrag(const engine::PointerEventData& d) {
    if (d.button != 0 || !IsActive()) return;
    Vector2 local;
    RectTransform* v = viewRect();
    if (!v || !v->ScreenPointToLocal(d.screenPosition, &local)) return;
    UpdateBounds(false);
    // Worked out from the drag's start rather than from the last event, so rounding does not add
    // up. Shift keeps m_ContentStartPosition in step when rows change under the finger.
    Vector2 position = m_ContentStartPosition + (local - m_PointerStartLocalCursor);
    Vector2 offset = CalculateOffset(position - content()->anchoredPosition);
    position = position + offset;
    // Adding the offset has put the content exactly on the edge; this takes a damped share back
    // off, so an elastic list can still be pulled past its end.
    if (m_MovementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= engine::RubberDelta(offset.x, m_ViewBounds.size.x) * rubberScale;
        if (offset.y != 0) position.y -= engine::RubberDelta(offset.y, m_ViewBounds.size.y) * rubberScale;
    }
    SetContentAnchoredPosition(position);
    ClampToEnds();  // the rows that came in may show an end the step went past
    if (onDrag) onDrag();
}

void OptimizedScrollRect::OnScroll(const engine::PointerEventData& d) {
    if (!IsActive()) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds(false);
    // Steps away from the user show what is above.
    Vector2 delta{0, -d.scrollDelta};
    if (m_Vertical && !m_Horizontal) {
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (m_Horizontal && !m_Vertical) {
        // In a list that only scrolls sideways the wheel's vertical step drives the horizontal
        // axis.
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content()->anchoredPosition + delta * m_ScrollSensitivity;
    // Only Clamped stops at the edge here. An elastic list may go past it and is drawn back by
    // LateUpdate.
    if (m_MovementType == MovementType::Clamped)
        position = position + CalculateOffset(position - content()->anchoredPosition);
    SetContentAnchoredPosition(position);
    ClampToEnds();
    UpdateBounds(false);
}

// ---- per frame ----

void OptimizedScrollRect::LateUpdate() {
    // Order matters: layout first, then bar visibility, then the boxes, which the offset and all
    // motion below are worked out from.
    RectTransform* c = content();
    if (!c) return;
    EnsureLayoutHasRebuilt();
    UpdateScrollbarVisibility();
    UpdateBounds(false);
    float dt = engine::Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!m_Dragging && (offset != Vector2{} || m_Velocity != Vector2{})) {
        Vector2 position = c->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (m_MovementType == MovementType::Elastic && Axis(offset, a) != 0) {
                float speed = Axis(m_Velocity, a);
                // The spring pulls towards the position at which the edge meets the view, and
                // SmoothDamp updates speed in place. A speed under 1 unit per second is cut to 0
                // so that the motion comes to rest.
                Axis(position, a) = engine::SmoothDamp(Axis(c->anchoredPosition, a),
                                                       Axis(c->anchoredPosition, a) + Axis(offset, a), speed,
                                                       m_Elasticity, dt);
                if (std::fabs(speed) < 1) speed = 0;
                Axis(m_Velocity, a) = speed;
            } else if (m_Inertia) {
                // Raising the rate to the power dt makes the slowing independent of frame rate.
                // With a rate of 0.25, a speed of 200 and dt 0.5, the speed becomes 100 and the
                // content moves 50.
                float v = Axis(m_Velocity, a) * std::pow(m_DecelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(m_Velocity, a) = v;
                Axis(position, a) += v * dt;
            } else {
                Axis(m_Velocity, a) = 0;
            }
        }
        if (m_Velocity != Vector2{}) {
            if (m_MovementType == MovementType::Clamped) {
                // The offset is worked out again for the planned position; the bars below are then
                // sized with this value.
                offset = CalculateOffset(position - c->anchoredPosition);
                position = position + offset;
            }
            SetContentAnchoredPosition(position);
            ClampToEnds();
        }
    }
    // A frame of no time measures no speed.
    if (m_Dragging && m_Inertia && dt > 0) {
        Vector2 now = (c->anchoredPosition - m_PrevPosition) * (1 / dt);
        // Blends the measured speed in by dt * 10: at dt 0.02 that is a fifth, so from rest a
        // measured 500 gives 100. The cap at 1 keeps a long frame from overshooting the measured
        // speed.
        m_Velocity = m_Velocity + (now - m_Velocity) * std::min(1.f, dt * 10);
    }
    // Bars and listeners hear of a change only when a box or the position differs from the last
    // saved state. UpdatePrevData must come last, or the next frame would compare with stale
    // values.
    if (m_ViewBounds != m_PrevViewBounds || m_ContentBounds != m_PrevContentBounds ||
        c->anchoredPosition != m_PrevPosition) {
        UpdateScrollbars(offset);
        m_OnValueChanged.Invoke(normalizedPosition());
        UpdatePrevData();
    }
}

void OptimizedScrollRect::UpdatePrevData() {
    if (RectTransform* c = content()) m_PrevPosition = c->anchoredPosition;
    m_PrevViewBounds = m_ViewBounds;
    m_PrevContentBounds = m_ContentBounds;
}

// ---- normalized position ----

float OptimizedScrollRect::NormalizedPosition(int axis) {
    UpdateBounds(false);
    int n = itemTypeEnd - itemTypeStart;
    if (totalCount <= 0 || n <= 0) return 0.5f;
    float element = Axis(m_ContentBounds.size, axis) / static_cast<float>(n);
    float total = element * static_cast<float>(totalCount);
    float viewSize = Axis(m_ViewBounds.size, axis);
    if (axis == 0) {
        float start = m_ContentBounds.min().x - element * static_cast<float>(itemTypeStart);
        if (viewSize >= total) return start > m_ViewBounds.min().x ? 1.f : 0.f;
        return (m_ViewBounds.min().x - start) / (total - viewSize);
    }
    // Ten live items from index 20, a content height of 1000 and level top edges give 100 per item
    // and start 2000. With 105 items and a view of 500 the result is 2000 / (10500 - 500) = 0.2.
    float start = m_ContentBounds.max().y + element * static_cast<float>(itemTypeStart);
    // When everything fits, the divisor would be zero or negative, so the answer is one end or the
    // other.
    if (viewSize >= total) return start > m_ViewBounds.max().y ? 1.f : 0.f;
    return (start - m_ViewBounds.max().y) / (total - viewSize);
}

float OptimizedScrollRect::horizontalNormalizedPosition() {
    return NormalizedPosition(0);
}

float OptimizedScrollRect::verticalNormalizedPosition() {
    return NormalizedPosition(1);
}

Vector2 OptimizedScrollRect::normalizedPosition() {
    return {NormalizedPosition(0), NormalizedPosition(1)};
}

void OptimizedScrollRect::SetNormalizedPosition(Vector2 v) {
    // The axes go one after the other, and the second call measures again, since the first may
    // have changed the rows.
    SetNormalizedPosition(v.x, 0);
    SetNormalizedPosition(v.y, 1);
}

// The inverse of NormalizedPosition, using the same average item size. Endless or empty lists
// ignore the call, because a fraction of them has no meaning.
void OptimizedScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content();
    int n = itemTypeEnd - itemTypeStart;
    if (!c || totalCount <= 0 || n <= 0) return;
    EnsureLayoutHasRebuilt();
    UpdateBounds(false);
    float element = Axis(m_ContentBounds.size, axis) / static_cast<float>(n);
    float total = element * static_cast<float>(totalCount);
    float viewSize = Axis(m_ViewBounds.size, axis);
    float local = Axis(c->anchoredPosition, axis);
    float wanted;
    if (axis == 0) {
        float start = m_ContentBounds.min().x - element * static_cast<float>(itemTypeStart);
        wanted = local + (m_ViewBounds.min().x - value * (total - viewSize) - start);
    } else {
        float start = m_ContentBounds.max().y + element * static_cast<float>(itemTypeStart);
        // Continuing that example with the view's top at 0, a value of 0.3 gives local - (2000 -
        // 3000), so the content moves up by 1000.
        wanted = local - (start - value * (total - viewSize) - m_ViewBounds.max().y);
    }
    // Differences of 0.01 or less are taken as rounding and cause no work.
    if (std::fabs(wanted - local) > 0.01f) {
        Vector2 p = c->anchoredPosition;
        Axis(p, axis) = wanted;
        // Written straight to the content, so the locks on the axes do not apply here. Clearing
        // the speed keeps old inertia from carrying the list away from the chosen place.
        c->anchoredPosition = p;
        Axis(m_Velocity, axis) = 0;
        UpdateBounds(true);
    }
}

// ---- scroll bars and layout ----

void OptimizedScrollRect::UpdateScrollbars(Vector2 offset) {
    int n = itemTypeEnd - itemTypeStart;
    auto sizeOn = [&](int a) {
        float contentSize = Axis(m_ContentBounds.size, a);
        if (contentSize <= 0 || totalCount <= 0) return 1.f;
        // The visible share of the live content times the live share of the list: view 500,
        // content 1000 and 10 of 100 items give 0.5 * 0.1 = 0.05. An offset past the edge shrinks
        // the handle further.
        float s = (Axis(m_ViewBounds.size, a) - std::fabs(Axis(offset, a))) / contentSize *
                  static_cast<float>(n) / static_cast<float>(totalCount);
        return std::clamp(s, 0.f, 1.f);
    };
    if (auto* h = m_HorizontalScrollbar.get_if()) {
        h->SetSize(sizeOn(0));
        // Setting the value silently matters: a notification would reach the ListenTo listener and
        // move the content again.
        h->SetValueWithoutNotify(horizontalNormalizedPosition());
    }
    if (auto* v = m_VerticalScrollbar.get_if()) {
        v->SetSize(sizeOn(1));
        v->SetValueWithoutNotify(verticalNormalizedPosition());
    }
}

void OptimizedScrollRect::UpdateScrollbarVisibility() {
    auto apply = [](engine::Scrollbar* bar, ScrollbarVisibility visibility, bool needed) {
        // Permanent bars are left as they are; the others are switched only when their state
        // really differs.
        if (!bar || visibility == ScrollbarVisibility::Permanent) return;
        if (bar->gameObject().activeSelf() != needed) bar->gameObject().SetActive(needed);
    };
    apply(m_VerticalScrollbar.get_if(), m_VerticalScrollbarVisibility, vScrollingNeeded());
    apply(m_HorizontalScrollbar.get_if(), m_HorizontalScrollbarVisibility, hScrollingNeeded());
}

// Forces a canvas update until Rebuild has run once since enabling. It is skipped while a layout
// pass is running, so the pass is not started from within itself.
void OptimizedScrollRect::EnsureLayoutHasRebuilt() {
    if (!m_HasRebuiltLayout && !engine::Engine::Get().System<engine::UiSystem>().layoutRunning())
        engine::Canvas::ForceUpdateCanvases();
}

void OptimizedScrollRect::UpdateCachedData() {
    auto* h = m_HorizontalScrollbar.get_if();
    auto* v = m_VerticalScrollbar.get_if();
    m_HorizontalScrollbarRect = h ? h->GetComponent<RectTransform>() : nullptr;
    m_VerticalScrollbarRect = v ? v->GetComponent<RectTransform>() : nullptr;
    const engine::GameObject* self = &gameObject();
    RectTransform* view = viewRect();
    bool viewIsChild = view && view->gameObject().parent() == self;
    // A missing bar counts as a child, so the viewport can expand for one bar alone. Expansion
    // needs all parts to sit directly under this object, because their sizes are set relative to
    // it.
    bool hIsChild = !h || h->gameObject().parent() == self;
    bool vIsChild = !v || v->gameObject().parent() == self;
    bool allAreChildren = viewIsChild && hIsChild && vIsChild;
    m_HSliderExpand = allAreChildren && h &&
                      m_HorizontalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_VSliderExpand = allAreChildren && v &&
                      m_VerticalScrollbarVisibility == ScrollbarVisibility::AutoHideAndExpandViewport;
    m_HSliderHeight = m_HorizontalScrollbarRect ? m_HorizontalScrollbarRect->rect().height : 0;
    m_VSliderWidth = m_VerticalScrollbarRect ? m_VerticalScrollbarRect->rect().width : 0;
}

void OptimizedScrollRect::Rebuild(engine::CanvasUpdate phase) {
    // The flags and bar sizes must be cached before SetLayoutHorizontal reads them, hence the
    // early phase.
    if (phase == engine::CanvasUpdate::PreLayout) UpdateCachedData();
    if (phase == engine::CanvasUpdate::PostLayout) {
        UpdateBounds(false);
        UpdateScrollbars({});
        // Saving the state here means that the layout itself does not count as scrolling in the
        // next LateUpdate.
        UpdatePrevData();
        m_HasRebuiltLayout = true;
    }
}

// Tries the viewport at full size first, then takes room off for each bar that proves necessary.
// The boxes are measured after each change, as the next decision rests on them.
void OptimizedScrollRect::SetLayoutHorizontal() {
    RectTransform* view = viewRect();
    if (!view) return;
    if (m_HSliderExpand || m_VSliderExpand) {
        view->SetAnchors({0, 0}, {1, 1});
        view->sizeDelta = {};
        view->anchoredPosition = {};
        RebuildContentLayout();
        m_ViewBounds = ViewBox();
        m_ContentBounds = GetBounds();
    }
    if (m_VSliderExpand && vScrollingNeeded()) {
        // With stretched anchors a negative sizeDelta is an inset: a bar 20 wide with spacing 5
        // makes the view 25 narrower than its parent.
        view->sizeDelta = {-(m_VSliderWidth + m_VerticalScrollbarSpacing), view->sizeDelta.y};
        // A narrower view can change the content's layout, so that is redone before the horizontal
        // bar is judged.
        RebuildContentLayout();
        m_ViewBounds = ViewBox();
        m_ContentBounds = GetBounds();
    }
    if (m_HSliderExpand && hScrollingNeeded()) {
        view->sizeDelta = {view->sizeDelta.x, -(m_HSliderHeight + m_HorizontalScrollbarSpacing)};
        m_ViewBounds = ViewBox();
        m_ContentBounds = GetBounds();
    }
}

// Bars are fitted after the viewport's size is settled, and the boxes are then read again for the
// final layout.
void OptimizedScrollRect::SetLayoutVertical() {
    UpdateScrollbarLayout();
    m_ViewBounds = ViewBox();
    m_ContentBounds = GetBounds();
}

// Stretches each bar along its side and shortens it by the other bar's thickness and spacing when
// that one is needed, so the two do not meet in the corner.
void OptimizedScrollRect::UpdateScrollbarLayout() {
    if (auto* h = m_HorizontalScrollbarRect.get_if(); m_VSliderExpand && h) {
        h->anchorMin.x = 0;
        h->anchorMax.x = 1;
        h->anchoredPosition.x = 0;
        h->sizeDelta.x = vScrollingNeeded() ? -(m_VSliderWidth + m_VerticalScrollbarSpacing) : 0;
    }
    if (auto* v = m_VerticalScrollbarRect.get_if(); m_HSliderExpand && v) {
        v->anchorMin.y = 0;
        v->anchorMax.y = 1;
        v->anchoredPosition.y = 0;
        v->sizeDelta.y = hScrollingNeeded() ? -(m_HSliderHeight + m_HorizontalScrollbarSpacing) : 0;
    }
}
