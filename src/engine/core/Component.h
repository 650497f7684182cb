#pragma once
// Components carry behaviour on scene objects. The engine calls their hooks in a fixed order:
// Awake and OnEnable when they become active, Start before the first Update, then Update,
// LateUpdate each frame, OnDisable and OnDestroy at the end.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Value;

struct PointerEventData {
    Vector2 screenPosition;       // pixels
    Vector3 worldPosition;        // on the camera plane
    Vector2 pressScreenPosition;  // where the gesture began
    Vector3 pressWorldPosition;
    Vector2 delta;  // since the last pointer event, pixels
    int button = 0;
    bool dragging = false;
    float scrollDelta = 0;  // wheel steps, positive away from the user
};

// Engine roles a component plays, by bit: lets hot loops (layout, the draw pass) find UI parts
// without casting every component. Game components play none.
namespace ComponentRole {
enum : uint32_t {
    RectTransform = 1u << 0,
    Canvas = 1u << 1,
    CanvasGroup = 1u << 2,
    RectMask = 1u << 3,
    Mask = 1u << 4,
    LayoutController = 1u << 5,
    Graphic = 1u << 6,
    Renderer = 1u << 7,
    LayoutElement = 1u << 8,  // reports layout sizes (ui/LayoutHooks.h)
    Camera = 1u << 9,
};
}

// Pointer hooks by bit, for components that take events from UI graphics.
namespace PointerHook {
enum : uint32_t {
    Enter = 1u << 0,
    Exit = 1u << 1,
    Down = 1u << 2,
    Up = 1u << 3,
    Click = 1u << 4,
    BeginDrag = 1u << 5,
    Drag = 1u << 6,
    EndDrag = 1u << 7,
    Scroll = 1u << 8,
    PotentialDrag = 1u << 9,  // a press that may become a drag (ui/PotentialDrag.h)
    Press = Enter | Exit | Down | Up | Click,
    Dragging = BeginDrag | Drag | EndDrag,
};
}

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool started() const { return started_; }
    // Marked for destruction: gone at the end of the frame, skipped by every lookup meanwhile.
    bool destroyed() const { return destroyed_; }
    bool hasOwner() const { return owner_ != nullptr; }

    template <typename T>
    T* GetComponent() const;

    // Routines owned by this component: they end when it is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();

    // By-name messages: SendMessage on the object reaches every component that registered the name.
    using MessageHandler = std::function<void(const Value&)>;
    void RegisterMessage(std::string name, MessageHandler handler);
    const MessageHandler* FindMessage(std::string_view name) const;

    // A readable type name for logs; components may override with their own full name.
    virtual std::string TypeName() const;

    // Runs one hook inside the exception boundary; the type name is only worked out on a throw.
    template <typename F>
    void SafeCall(const char* hook, F&& f) {
        try {
            f();
        } catch (...) {
            LogHookException(hook);
        }
    }
    void LogHookException(const char* hook) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base hooks only note that the type has none of its own, so the frame walk can pass the
    // component, and a tree with nothing else to call, by from then on.
    virtual void Update() { quietHooks_ |= kQuietUpdate; }
    virtual void LateUpdate() { quietHooks_ |= kQuietLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
    virtual void OnInitializePotentialDrag(const PointerEventData&) {}

    // The pointer hooks this component takes when a UI graphic at or below its object is hit
    // (PointerHook bits). An event from a graphic goes up to the nearest object with a component
    // that takes it; a component taking none is passed by. Collider hits reach every component
    // of the hit object whatever this says.
    virtual uint32_t pointerHooks() const { return 0; }
    // ComponentRole bits.
    virtual uint32_t roles() const { return 0; }

  protected:
    // For a component with nothing to do most frames: the frame walk stops calling its Update until
    // WakeUpdate. It stops the Update of the whole object, so only the type's own Update may sleep.
    void SleepUpdate() { quietHooks_ |= kQuietUpdate; }
    void WakeUpdate();

  private:
    friend class GameObject;
    friend class Engine;
    // Lifecycle plumbing, each hook inside the exception boundary.
    void Activate();    // Awake once, then OnEnable when enabled
    void Deactivate();  // OnDisable when it had been enabled
    void TearDown();    // Deactivate, OnDestroy, handles read none

    static constexpr uint8_t kQuietUpdate = 1;
    static constexpr uint8_t kQuietLateUpdate = 2;

    GameObject* owner_ = nullptr;
    uint8_t quietHooks_ = 0;  // kQuiet* bits: hooks found to be the base's
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    std::vector<std::pair<std::string, MessageHandler>> messages_;
};

}  // namespace engine
