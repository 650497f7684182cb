/*
 * Gives static access to the current engine's input, in two directions. Polling calls forward
 * straight to the InputSystem, while injection calls build a PlatformEvent and push it on the
 * queue. Injection by world point or by object first finds a screen point through the main camera
 * and then joins the plain press, move or release. Because of the queue, a poll right after an
 * injection does not see it yet.
 */
#include "engine/input/Input.h"

#include "engine/core/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/PlatformEvents.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

void PushPointer(PlatformEvent::Kind kind, Vector2 at, int button) {
    Input::System();  // events pushed before the system exists must still be taken
    PlatformEvent e;
    e.kind = kind;
    e.position = at;
    e.button = button;
    PlatformEvents::Push(std::move(e));
}

void PushKind(PlatformEvent::Kind kind, std::string key = {}) {
    Input::System();
    PlatformEvent e;
    e.kind = kind;
    e.key = std::move(key);
    PlatformEvents::Push(std::move(e));
}

// Leaves *screen unwritten on false, so a caller has to test the answer before using the point.
bool WorldToScreen(Vector3 world, Vector2* screen) {
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Error("Input: no main camera to place a world point on the screen; the event was dropped");
        return false;
    }
    Vector3 s = camera->WorldToScreenPoint(world);
    *screen = {s.x, s.y};
    return true;
}

}  // namespace

InputSystem& Input::System() {
    return Engine::Get().System<InputSystem>();
}

bool Input::GetMouseButton(int button) {
    return System().GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
    return System().GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return System().GetMouseButtonUp(button);
}
Vector2 Input::mousePosition() {
    return System().mousePosition();
}
int Input::touchCount() {
    return System().touchCount();
}
float Input::mouseScrollDelta() {
    return System().mouseScrollDelta();
}
bool Input::GetKey(std::string_view key) {
    return System().GetKey(key);
}
bool Input::GetKeyDown(std::string_view key) {
    return System().GetKeyDown(key);
}
bool Input::GetKeyUp(std::string_view key) {
    return System().GetKeyUp(key);
}
bool Input::GetBackKeyUp() {
    return System().GetBackKeyUp();
}

void Input::Press(Vector2 screen, int button) {
    PushPointer(PlatformEvent::Kind::PointerDown, screen, button);
}
void Input::Move(Vector2 screen) {
    PushPointer(PlatformEvent::Kind::PointerMove, screen, 0);
}
void Input::Release(Vector2 screen, int button) {
    PushPointer(PlatformEvent::Kind::PointerUp, screen, button);
}

void Input::Scroll(float steps) {
    // The step count travels in the event's y and is not a place on the screen: two steps push (0,
    // 2).
    PushPointer(PlatformEvent::Kind::Wheel, {0, steps}, 0);
}

void Input::PressAtWorld(Vector3 world) {
    Vector2 s;
    // The point is worked out now, while the event is handled later; a camera or target that moves
    // in between is not followed.
    if (WorldToScreen(world, &s)) Press(s);
}
void Input::MoveToWorld(Vector3 world) {
    Vector2 s;
    if (WorldToScreen(world, &s)) Move(s);
}
void Input::ReleaseAtWorld(Vector3 world) {
    Vector2 s;
    if (WorldToScreen(world, &s)) Release(s);
}

bool Input::ScreenPointOf(const GameObject& object, Vector2* screen) {
    Vector3 world = object.transform().position();
    if (auto* c = object.GetComponent<BoxCollider>()) {
        // The centre is in the object's own space; TransformPoint carries it into the world.
        world = object.transform().TransformPoint(c->center);
    } else if (auto* rt = object.GetComponent<RectTransform>()) {
        Rect r = rt->rect();  // the centre of a UI object's rectangle
        // The rectangle is local and need not start at zero: x -50, y -20, width 100, height 60
        // has its centre at (0, 10).
        world = object.transform().TransformPoint({r.x + r.width / 2, r.y + r.height / 2, 0});
    }
    return WorldToScreen(world, screen);
}

void Input::PressOn(const GameObject& object) {
    Vector2 s;
    if (ScreenPointOf(object, &s)) Press(s);
}
void Input::MoveOnto(const GameObject& object) {
    Vector2 s;
    if (ScreenPointOf(object, &s)) Move(s);
}
void Input::ReleaseOn(const GameObject& object) {
    Vector2 s;
    if (ScreenPointOf(object, &s)) Release(s);
}

void Input::KeyDown(std::string key) {
    PushKind(PlatformEvent::Kind::KeyDown, std::move(key));
}
void Input::KeyUp(std::string key) {
    PushKind(PlatformEvent::Kind::KeyUp, std::move(key));
}
void Input::PressKey(std::string key) {
    // Passed as a copy because the key is needed again; the last call takes it by move. Down has
    // to be pushed before up for the pair to read as one stroke.
    KeyDown(key);
    KeyUp(std::move(key));
}

void Input::SimulatePause(bool paused) {
    // These events carry no key, and they take effect when the queue is read, not at the call.
    PushKind(paused ? PlatformEvent::Kind::Pause : PlatformEvent::Kind::Resume);
}
void Input::SimulateFocus(bool focused) {
    PushKind(focused ? PlatformEvent::Kind::FocusGained : PlatformEvent::Kind::FocusLost);
}
void Input::SimulateQuit() {
    PushKind(PlatformEvent::Kind::Quit);
}

}  // namespace engine
