#pragma once
// The engine-owned input system. In the platform phase it takes the frame's platform events and
// hands application events to the engine (pause, focus, quit, resize); in the input phase it
// updates pointer and key state and routes collider pointer events:
//
// - Hit test: one front-to-back walk in draw order over the UI's raycast targets (UiSystem) with
//   the enabled box colliders of active objects standing as one unit at the end of "GameBoard":
//   along the main camera's ray the nearest collider wins, on a tie the later one in hierarchy
//   order (drawn on top). An active InputBlocker takes every hit.
// - A collider hit goes to every component of its object. A UI hit goes up from the graphic to
//   the nearest object with a component that takes that hook (Component::pointerHooks): a
//   button's icon clicks the button. A press whose drag is taken by another object (a scroll
//   rect around a button) sends the pressed object Up when the drag begins, and no click.
// - One gesture at a time, primary button only. A press sends Enter then Down to the hit object.
//   While held, the object under the pointer gets Exit and Enter as it changes. Moving the
//   drag threshold away from the press point begins a drag: BeginDrag, then Drag on every move,
//   to the pressed object. A release sends Up to the pressed object, then Click when it is
//   released over that object without having dragged, or EndDrag when it dragged, then Exit to
//   the object under the pointer.
// - Events go to every enabled component of the object in component order, each inside the
//   exception boundary, and only while the object is active and still has an enabled collider.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/PlatformEvents.h"
#include "engine/core/Ref.h"
#include "engine/input/InputScript.h"

namespace engine {

class BoxCollider;
class Camera;
class GameObject;
class InputBlocker;

class InputSystem : public EngineSystem {
  public:
    static constexpr int kButtons = 3;

    // Events still queued belong to this engine's session; the next engine starts clean.
    ~InputSystem() override;

    void OnPlatformEvents() override;
    void OnInput() override;

    // Polling: state after this frame's events.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector2 mousePosition() const { return position_; }
    int touchCount() const { return held_[0] ? 1 : 0; }
    float mouseScrollDelta() const { return wheel_; }
    bool GetKey(std::string_view key) const;
    bool GetKeyDown(std::string_view key) const;
    bool GetKeyUp(std::string_view key) const;
    // Escape or Backspace released this frame.
    bool GetBackKeyUp() const { return GetKeyUp("Escape") || GetKeyUp("Backspace"); }

    // A Quit event has already sent OnApplicationQuit (the app's own shutdown then need not).
    bool applicationQuitSent() const { return quitSent_; }

    // Pixels the pointer must move from the press before a drag begins.
    float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels > 0 ? pixels : 0; }

    // The collider hit at a screen point, blockers and UI not counted: cameras from the highest
    // depth down, each along its own ray and culling mask, the first with a hit wins; none
    // without a camera.
    GameObject* HitTest(Vector2 screen) const;
    // The same through one camera only (none: the main camera), along its ray and culling mask.
    GameObject* HitTest(Vector2 screen, const Camera* camera) const;
    // What a press at a screen point lands on: the blocker, a UI graphic's object or a collider's.
    GameObject* PointerTarget(Vector2 screen) const { return Target(screen).object; }
    // The object the current gesture began on (none between gestures, or once abandoned).
    GameObject* pressedObject() const { return gesture_.press.get_if(); }
    bool dragging() const { return gesture_.active && gesture_.dragging; }

    // Blockers register themselves while enabled; the highest priority wins, then the newest.
    void AddBlocker(InputBlocker* blocker);
    void RemoveBlocker(InputBlocker* blocker);
    InputBlocker* activeBlocker() const;
    // The active blocker when it is modal.
    InputBlocker* ModalBlocker() const;

    // A script's entries are pushed into the platform queue as they come due.
    void PlayScript(InputScript script);
    bool scriptPlaying() const { return script_.has_value(); }
    void StopScript() { script_.reset(); }
    // The run ends: a wait or path event still unplayed is an error naming its line. Answers
    // whether the script ran without errors (unmet waits, unwritable screenshots) since Play.
    bool FinishScript();
    int scriptErrors() const { return scriptErrors_; }

    // Every event taken from the platform queue is kept as a script entry, frames counted from
    // the first frame after StartRecording; replaying the result gives the same session.
    void StartRecording();
    InputScript StopRecording();
    bool recording() const { return recording_.has_value(); }

  private:
    struct Hit {
        GameObject* object = nullptr;
        bool ui = false;  // a graphic: events go up to the object that takes them
    };
    struct Gesture {
        bool active = false;
        bool dragging = false;
        Ref<GameObject> press;  // the object hit by the press
        Ref<GameObject> hover;
        bool pressUi = false, hoverUi = false;
        Ref<GameObject> pressHandler;  // UI: the object that took Down
        Ref<GameObject> dragHandler;   // UI: the object that took BeginDrag
        Vector2 pressScreen;
        Vector3 pressWorld;
    };
    struct ScriptPlayback {
        InputScript script;
        size_t next = 0;
        int64_t startFrame = 0;  // the frame before the first one played
        double startTime = 0;
        int64_t lastFrame = 0;  // when the entry above played (a wait: was met); "+N" counts from it
        double lastTime = 0;    // unscaled
        bool waiting = false;   // the next entry is a path entry whose wait has begun
        double waitSince = 0;   // game time
        // The frame the script last pushed input in: a wait due in that frame is first judged in
        // the next, once that input has had its effect.
        int64_t pushedFrame = -1;
    };
    struct Recording {
        InputScript script;
        int64_t startFrame = 0;
    };
    enum class Hook { Enter, Exit, Down, Up, Click, BeginDrag, Drag, EndDrag, Scroll };

    void FeedScript();
    // Plays a path entry once its object is active and no screen change runs; false while it waits.
    bool PlayPathEntry(const InputScript::Entry& entry);
    void ScriptError(const InputScript::Entry& entry, const std::string& why);
    void HandleApplicationEvent(const PlatformEvent& e);
    void PointerDown(Vector2 at, int button);
    void PointerMove(Vector2 at);
    void PointerUp(Vector2 at, int button);
    Hit Target(Vector2 screen) const;
    void AbandonIfBlocked();
    PointerEventData MakeData(Vector2 at, int button) const;
    void Deliver(const Ref<GameObject>& target, bool ui, Hook hook, const PointerEventData& data);
    // UI: straight to the components of `handler` that take the hook.
    void DeliverTo(GameObject* handler, Hook hook, const PointerEventData& data);
    void DeliverScroll(Vector2 at, float delta);
    void Call(Component* c, Hook hook, const PointerEventData& data);
    // The nearest object from `from` up with an active component taking the hook bit.
    static GameObject* TakerOf(GameObject* from, uint32_t hookBit);
    // The nearest of the colliders that camera sees along its ray through a screen point.
    static GameObject* NearestHit(const Camera& camera, Vector2 screen, const std::vector<BoxCollider*>& colliders);

    std::vector<PlatformEvent> pending_;
    bool held_[kButtons] = {};
    bool down_[kButtons] = {};
    bool up_[kButtons] = {};
    Vector2 position_;
    Vector2 lastEventPosition_;
    float wheel_ = 0;
    std::set<std::string, std::less<>> keysHeld_, keysDown_, keysUp_;
    float dragThreshold_ = 10;
    bool quitSent_ = false;
    Gesture gesture_;
    std::vector<Ref<InputBlocker>> blockers_;
    std::optional<ScriptPlayback> script_;
    int scriptErrors_ = 0;
    std::optional<Recording> recording_;
};

}  // namespace engine
