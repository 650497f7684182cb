/*
 * Scrolls a list by moving the item root so that the chosen item comes to rest at the root's
 * starting position. Update turns the mouse button into PressStart, DragStep and Release; a drag
 * moves the root along the line between the current item and its neighbour, and the release
 * settles on one of the two. SetScrollIndex is the one place that changes items for good, both for
 * callers and for drags. Positions are measured from downPosition and rootPosition, which are set
 * at the press and again whenever a drag passes an item.
 */
#include "screenfw/widgets/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/tween/Tweens.h"

using engine::GameObject;
using engine::Vector3;

namespace {

float Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

float SqrLength(Vector3 v) {
    return Dot(v, v);
}

Vector3 Normalized(Vector3 v) {
    float l = v.Length();
    // A vector too short to have a direction becomes zero, which avoids a division by zero.
    return l > 1e-5f ? v * (1 / l) : Vector3{};
}

engine::Value ObjectValue(GameObject& o) {
    engine::Ref<GameObject> ref(&o);
    // The value carries the object's id and a check that tells a receiver whether the object still
    // exists.
    return engine::Value(engine::Value::Object{static_cast<uint64_t>(o.GetInstanceID()),
                                               [ref] { return static_cast<bool>(ref); }});
}

}  // namespace

void ScrollView::Awake() {
    GameObject* root = itemRoot.get_if();
    if (root) {
        if (root->parent() != &gameObject()) engine::Log::Warning("Item Root's Parent must be ScrollView!!!");
        if (root->transform().localScale() != Vector3::One())
            engine::Log::Warning("Item Root's Local Scale must be One!!!");
        for (auto& item : items)
            if (item && item->parent() != root)
                engine::Log::Warning("Scroll Items Root's Parent must be ItemRoot!!!");
        // Must be read before Start moves the root, as later scroll positions are computed from
        // it.
        initPosition = root->transform().localPosition();
    }
    if (!viewCamera) viewCamera = engine::Camera::main();
}

void ScrollView::Start() {
    // Time 0 places the first item at once and announces a scroll end with no begin before it.
    SetScrollIndex(currentIndex, 0);
}

void ScrollView::Announce(Event e) {
    const std::string& name = e == Event::Begin    ? messageScrollBegin
                              : e == Event::Scroll ? messageScroll
                                                   : messageScrollEnd;
    const auto& callback = e == Event::Begin ? onScrollBegin : e == Event::Scroll ? onScroll : onScrollEnd;
    if (GameObject* target = targetObject.get_if(); target && !name.empty())
        target->SendMessage(name, ObjectValue(gameObject()));
    // Runs after the message, so the target object hears of the event before the callback does.
    if (callback) callback(*this);
}

void ScrollView::CompleteRootTween() {
    // Completing runs no OnComplete, so the old glide's scroll end is skipped.
    if (GameObject* root = itemRoot.get_if())
        engine::TweenManager::Complete(engine::TweenId(&root->transform()));
}

// The index must be within items, as it is not checked here. An item that is gone counts as lying
// at the origin.
Vector3 ScrollView::ItemLocal(int index) const {
    const GameObject* item = items[static_cast<size_t>(index)].get_if();
    return item ? item->transform().localPosition() : Vector3{};
}

void ScrollView::SetScrollIndex(int index, float time) {
    // 1.
    CompleteRootTween();
    // 2. Below 0 would read before the first item.
    index = std::max(0, std::min(static_cast<int>(items.size()) - 1, index));
    // With no items the limits above give -1 and then 0, and the check below keeps that 0 from
    // being used. Setting the index already held announces no scroll.
    if (index != currentIndex) Announce(Event::Scroll);
    // 3.
    currentIndex = targetIndex = index;
    GameObject* root = itemRoot.get_if();
    GameObject* item = items.empty() ? nullptr : items[static_cast<size_t>(index)].get_if();
    if (!root || !item) return;
    // 4.
    Vector3 p = root->transform().position() - item->transform().position() + initPosition;
    // For item 2 at local (0, -300) and initPosition at zero, p starts as (0, 300, 0) when the
    // parents are unscaled. haveExpendSlot makes y 298, and the next line makes it 299, since x is
    // 0 and the index is above 0.
    if (haveExpendSlot) p = p + Vector3{0, -2, 0};
    if (p.x >= 0 && (index > 0 || p.y > 10)) p.y += 1;
    // 5.
    if (time <= 0) {
        root->transform().SetLocalPosition(p);
        Announce(Event::End);
        return;
    }
    engine::Ref<ScrollView> self(this);
    engine::tween::LocalMove(root->transform(), p, time)
        ->SetEase(engine::Ease::InOutCubic)
        ->OnComplete([self] {
            if (auto* s = self.get_if()) s->Announce(Event::End);
        });
}

Vector3 ScrollView::PointerWorld() const {
    engine::Camera* cam = viewCamera.get_if();
    engine::Vector2 m = engine::Input::mousePosition();
    // Without a camera the result is in screen pixels and not in world units.
    return cam ? cam->ScreenToWorldPoint({m.x, m.y, 0}) : Vector3{m.x, m.y, 0};
}

bool ScrollView::PointerOnMe() const {
    engine::Camera* cam = viewCamera.get_if();
    if (!cam) return false;
    // The hit must be this very object; a hit that gives another object, even a child, does not
    // count.
    return engine::Input::System().HitTest(engine::Input::mousePosition(), cam) == &gameObject();
}

void ScrollView::Update() {
    if (engine::Time::timeScale() == 0 || engine::Time::deltaTime() == 0) return;
    engine::Camera* cam = viewCamera.get_if();
    if (!cam || !cam->gameObject().activeInHierarchy() || !cam->enabled()) return;
    auto* collider = gameObject().GetComponent<engine::BoxCollider>();
    if (!collider || !collider->enabled()) return;
    if (engine::Input::GetMouseButtonDown(0) && !buttonDown) {
        buttonDown = true;
        PressStart();
    }
    // The frame of the release is left out, so Release works with the position of the last drag
    // step.
    if (engine::Input::GetMouseButton(0) && !engine::Input::GetMouseButtonUp(0) && buttonDown) DragStep();
    if (engine::Input::GetMouseButtonUp(0) && buttonDown) {
        buttonDown = false;
        Release();
    }
}

void ScrollView::PressStart() {
    pressOnMe_ = PointerOnMe();
    if (!pressOnMe_) return;
    // Ending the old glide first makes rootPosition its end point and not a place on the way.
    CompleteRootTween();
    marginLock = true;
    downPosition = currentPosition = PointerWorld();
    if (GameObject* root = itemRoot.get_if()) rootPosition = root->transform().localPosition();
    Announce(Event::Begin);
}

void ScrollView::DragStep() {
    // A press that began off the view has no start to measure from.
    if (!pressOnMe_ || !PointerOnMe()) return;
    // 1.
    currentPosition = PointerWorld();
    Vector3 m = (currentPosition - downPosition) * scrollSensitivity;
    m.z = 0;
    if (m == Vector3{}) return;
    // 2.
    float length = m.Length();
    // With a margin of 10, a drag of 6 does nothing, and one of 12 announces the scroll once and
    // unlocks. Back at 6 in the same press, the list still follows.
    if (length > margin) {
        if (marginLock) Announce(Event::Scroll);
        marginLock = false;
    } else if (marginLock) {
        return;
    }
    // 3.
    int count = static_cast<int>(items.size());
    if (count == 0) return;
    // The list may have become shorter since the index was set.
    currentIndex = std::min(count - 1, currentIndex);
    Vector3 mHat = Normalized(m);
    // 4.
    if (count > 1) {
        if (currentIndex == 0) {
            targetIndex = 1;
        } else if (currentIndex == count - 1) {
            targetIndex = count - 2;
        } else {
            Vector3 here = ItemLocal(currentIndex);
            Vector3 P = Normalized(ItemLocal(currentIndex - 1) - here),
                    N = Normalized(ItemLocal(currentIndex + 1) - here);
            // Dragging towards one neighbour brings the opposite one into place. With the next
            // item below, N is (0, -1) and P is (0, 1); for a drag straight up N + mHat has square
            // length 0 and P + mHat has 4, so the next item is chosen.
            targetIndex = SqrLength(N + mHat) > SqrLength(P + mHat) ? currentIndex - 1 : currentIndex + 1;
        }
    }
    // 5. Two items at one place give no axis: the default one serves.
    Vector3 axis{defaultDirection.x, defaultDirection.y, 0};
    // The sign is picked so that d points against the drag; with this fallback k is therefore not
    // positive and a pull is damped below.
    Vector3 d = Dot(axis, m) > 0 ? -axis : axis;
    if (targetIndex != currentIndex) {
        Vector3 between = ItemLocal(currentIndex) - ItemLocal(targetIndex);
        if (SqrLength(between) > 0) d = between;
    }
    Vector3 dHat = Normalized(d);
    // 6.
    float k = Dot(dHat, mHat);
    // k is the cosine of the angle between the drag and the line, so drags more than 60 degrees
    // off it are ignored.
    if (std::fabs(k) < 0.5f) return;
    // A negative k means pulling away from the target, as at the ends of the list. The root then
    // follows at half the way: a straight pull of 40 moves it by 20.
    if (k < 0) k *= 0.5f;
    // 7.
    GameObject* root = itemRoot.get_if();
    if (!root) return;
    // Set from the position at the start of the measurement and not added to the last one, so
    // steps do not pile up.
    root->transform().SetLocalPosition(rootPosition + dHat * (k * length));
    // 8.
    if (k > 0 && SqrLength(d) < length * length) {
        SetScrollIndex(targetIndex, 0);
        downPosition = currentPosition;
        rootPosition = root->transform().localPosition();
    }
}

void ScrollView::Release() {
    if (items.empty()) return;
    int count = static_cast<int>(items.size());
    currentIndex = std::min(count - 1, currentIndex);
    targetIndex = std::clamp(targetIndex, 0, count - 1);
    Vector3 D = ItemLocal(currentIndex) - ItemLocal(targetIndex);
    Vector3 R = (currentPosition - downPosition) * scrollSensitivity;
    // The neighbour wins only if the drag points its way and exceeds the given share of the gap.
    // With items 100 apart and a rate of 0.3, a drag of 40 moves on and one of 20 falls back.
    int chosen = Dot(D, R) > 0 && R.Length() > D.Length() * bounceBackRate ? targetIndex : currentIndex;
    float time = 0;
    GameObject* root = itemRoot.get_if();
    // The time grows with the square root of the chosen item's distance from its rest place: at
    // speed 20, a distance of 100 takes 10 / 20 = 0.5 seconds and 400 takes 1. A speed of 0 or
    // less leaves the time at 0, so the list jumps.
    if (bounceBackSpeed > 0 && root)
        time = std::sqrt((ItemLocal(chosen) + (root->transform().localPosition() - initPosition)).Length()) /
               bounceBackSpeed;
    SetScrollIndex(chosen, time);
}
