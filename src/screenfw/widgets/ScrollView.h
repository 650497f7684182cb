#pragma once
// A world-space pager for a line of items: one item at a time rests at the view's home position;
// dragging on the view's collider pulls the item root toward a neighbour, and a release either
// returns or moves on with a glide whose time grows with the square root of the distance.
// Scroll begin, scroll (index change) and scroll end go to the target object by message name,
// with the view's object as argument, and to the callbacks.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

class ScrollView : public engine::Component {
  public:
    engine::Ref<engine::Camera> viewCamera;  // none: the main camera
    bool haveExpendSlot = false;
    engine::Ref<engine::GameObject> itemRoot;
    std::vector<engine::Ref<engine::GameObject>> items;
    float margin = 0;
    bool marginLock = true;
    float scrollSensitivity = 1;
    float bounceBackSpeed = 1;
    float bounceBackRate = 0.25f;
    engine::Vector2 defaultDirection{1, 0};
    engine::Ref<engine::GameObject> targetObject;
    std::string messageScrollBegin, messageScroll, messageScrollEnd;
    std::function<void(ScrollView&)> onScrollBegin, onScroll, onScrollEnd;
    int currentIndex = 0;
    int targetIndex = 0;
    engine::Vector3 initPosition;
    engine::Vector3 rootPosition;
    engine::Vector3 downPosition;
    engine::Vector3 currentPosition;
    bool buttonDown = false;

    int GetScrollIndex() const { return currentIndex; }
    // Shows item `index` (below 0: the first), gliding over `time` seconds (0 or less: jumps).
    void SetScrollIndex(int index, float time);

    void Awake() override;
    void Start() override;
    void Update() override;
    std::string TypeName() const override { return "ScrollView"; }

  private:
    enum class Event { Begin, Scroll, End };
    void Announce(Event e);
    void CompleteRootTween();
    bool PointerOnMe() const;
    engine::Vector3 PointerWorld() const;
    void PressStart();
    void DragStep();
    void Release();
    engine::Vector3 ItemLocal(int index) const;

    bool pressOnMe_ = false;  // the followed press began on this view's collider
};
