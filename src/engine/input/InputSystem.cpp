/*
 * Turns queued platform events into polled button and key state, pointer callbacks on game objects
 * and application notifications. OnPlatformEvents has to come before OnInput: it ends the old
 * edges, lets the playing script push its due entries, drains the queue, handles application
 * events at once and parks the rest in pending_, which OnInput then works through. Presses, moves
 * and releases of button 0 share one gesture record, filled on press, turned into a drag by moves
 * and cleared on release. Target picks the object under the pointer with blockers, UI and
 * colliders in mind, and Deliver or DeliverTo carries the callback to its components.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <limits>

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/InputBlocker.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// One enabled collider is enough. Deliver asks this at delivery time, so an object whose colliders
// were all switched off during a gesture hears nothing more unless it is the active blocker.
bool HasEnabledCollider(const GameObject& object) {
    for (BoxCollider* c : object.GetComponents<BoxCollider>())
        if (c->enabled()) return true;
    return false;
}

// Wider than its name: keys and the wheel count too. Kinds listed here wait for OnInput, the
// others go to HandleApplicationEvent, which ignores what it does not know, so a new input kind
// needs an entry both here and in OnInput.
bool IsPointer(PlatformEvent::Kind kind) {
    using K = PlatformEvent::Kind;
    return kind == K::PointerDown || kind == K::PointerMove || kind == K::PointerUp || kind == K::KeyDown ||
           kind == K::KeyUp || kind == K::Wheel;
}

}  // namespace

// Events still queued are thrown away, so that an input system created later does not begin with
// them.
InputSystem::~InputSystem() {
    PlatformEvents::Take();
}

void InputSystem::OnPlatformEvents() {
    // Last frame's edges end here, so a frame without events reads nothing pressed or released.
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    keysDown_.clear();
    keysUp_.clear();
    wheel_ = 0;

    // The script feeds the queue before it is drained, so its events are handled in the frame they
    // fall due and also land in a running recording.
    FeedScript();
    std::vector<PlatformEvent> events = PlatformEvents::Take();
    if (recording_) {
        // Frames are stored relative to the start of the recording: started in frame 100, an event
        // of frame 103 is stored as 3, which playback reads as 3 frames after Play.
        int64_t frame = Time::frameCount() - recording_->startFrame;
        for (const auto& e : events) {
            InputScript::Entry entry;
            entry.frame = frame;
            // A copy, because the loop below moves the events into pending_.
            entry.event = e;
            recording_->script.Add(std::move(entry));
        }
    }
    // Events OnInput has not picked up since the last call are dropped here, not delivered late.
    pending_.clear();
    for (auto& e : events) {
        if (IsPointer(e.kind))
            pending_.push_back(std::move(e));
        else
            HandleApplicationEvent(e);
    }
}

void InputSystem::HandleApplicationEvent(const PlatformEvent& e) {
    Engine& engine = Engine::Get();
    switch (e.kind) {
        case PlatformEvent::Kind::Pause:
            engine.SendApplicationPause(true);
            break;
        case PlatformEvent::Kind::Resume:
            engine.SendApplicationPause(false);
            break;
        case PlatformEvent::Kind::FocusGained:
            engine.SendApplicationFocus(true);
            break;
        case PlatformEvent::Kind::FocusLost:
            engine.SendApplicationFocus(false);
            break;
        case PlatformEvent::Kind::Quit:
            // A second close request while shutting down must not run the quit hooks twice.
            if (!quitSent_) engine.SendApplicationQuit();
            quitSent_ = true;
            // Asked for on each quit event, even a repeated one; only the quit hooks are limited
            // to one run.
            engine.RequestQuit();
            break;
        case PlatformEvent::Kind::Resize:
            // A resize carries its width and height in the position field; the casts cut off any
            // fraction.
            Screen::SetResolution(static_cast<int>(e.position.x), static_cast<int>(e.position.y));
            break;
        default:
            break;
    }
}

void InputSystem::OnInput() {
    std::vector<PlatformEvent> events;
    // Emptying pending_ first means each event is handled once, and the loop walks a local list
    // while callbacks run.
    events.swap(pending_);
    for (const auto& e : events) {
        switch (e.kind) {
            case PlatformEvent::Kind::PointerDown:
                PointerDown(e.position, e.button);
                break;
            case PlatformEvent::Kind::PointerMove:
                PointerMove(e.position);
                break;
            case PlatformEvent::Kind::PointerUp:
                PointerUp(e.position, e.button);
                break;
            case PlatformEvent::Kind::KeyDown:
                // Under a modal blocker a press leaves no trace: the key is neither held nor newly
                // down.
                if (ModalBlocker()) break;
                // insert tells whether the key was new, so repeated KeyDown events for a held key
                // give one edge until its KeyUp.
                if (keysHeld_.insert(e.key).second) keysDown_.insert(e.key);
                break;
            case PlatformEvent::Kind::KeyUp:
                // Done before the modal check, so a key held when the blocker came up does not
                // stay held after its release. In that case the blocker's onKeyUp hears of it and
                // GetKeyUp does not.
                keysHeld_.erase(e.key);
                if (InputBlocker* modal = ModalBlocker()) {
                    if (modal->onKeyUp) modal->onKeyUp(e.key);
                    break;
                }
                keysUp_.insert(e.key);
                break;
            case PlatformEvent::Kind::Wheel:
                // Steps add up over the frame for polling, 1 and then 2 leaving 3, while each
                // event is delivered on its own at the last known pointer position. The sum grows
                // even when a blocker stops the delivery.
                wheel_ += e.position.y;
                DeliverScroll(position_, e.position.y);
                break;
            default:
                break;
        }
    }
}

// ---- script playback and recording ----

void InputSystem::PlayScript(InputScript script) {
    ScriptPlayback playback;
    playback.script = std::move(script);
    playback.startFrame = Time::frameCount();
    playback.startTime = Time::unscaledTime();
    // The first entry has none above it, so a relative time there counts from Play itself.
    playback.lastFrame = playback.startFrame;
    playback.lastTime = playback.startTime;
    script_ = std::move(playback);
    // The count belongs to the script now starting; FinishScript judges by it.
    scriptErrors_ = 0;
}

// Needs script_ to be set, since the message takes the source name from it.
void InputSystem::ScriptError(const InputScript::Entry& entry, const std::string& why) {
    ++scriptErrors_;
    Log::Error(script_->script.source() + ":" + std::to_string(entry.line) + ": " + why);
}

namespace {

const char* PathWord(InputScript::Action action) {
    switch (action) {
        case InputScript::Action::Wait:
            return "wait";
        case InputScript::Action::Click:
            return "click";
        case InputScript::Action::Down:
            return "down";
        case InputScript::Action::Move:
            return "move";
        case InputScript::Action::Up:
            return "up";
        default:
            return "";
    }
}

// The screenshot of the frame drawn in this frame, taken once its draw phase has run.
Routine CoScreenshot(std::string file, std::function<void()> failed) {
    // The parameters are taken by value because the coroutine goes on after the call that started
    // it has returned.
    co_await WaitEndOfFrame();
    if (!Engine::Get().System<RenderSystem>().SaveScreenshot(file)) failed();
}

}  // namespace

// True means the entry is done, which includes the case without a main camera. False means it is
// still waiting or was given up; giving up moves next to the end of the entries, and that is how
// FeedScript tells the two apart.
bool InputSystem::PlayPathEntry(const InputScript::Entry& entry) {
    using Action = InputScript::Action;
    // Input pushed in this frame has not reached OnInput yet, so the screen does not show its
    // effect. After a click pushed in frame 10 the next path entry is judged from frame 11, and
    // its time limit starts only then.
    if (script_->pushedFrame == Time::frameCount()) return false;
    if (!script_->waiting) {
        // Set on the first unmet look only; setting waitSince every frame would keep the limit
        // from ever running out.
        script_->waiting = true;
        script_->waitSince = Time::time();
    }
    GameObject* target = InputScript::FindPath(entry.argument);
    if (!target || !target->activeInHierarchy() || InputScript::Busy()) {
        // A wait begun at 12 s is given up at 72 s. The small tolerance keeps rounding in the
        // subtraction from costing another frame.
        if (Time::time() - script_->waitSince >= InputScript::kWaitLimit - 1e-9) {
            ScriptError(entry, std::string("'") + PathWord(entry.action) + " " + entry.argument +
                                   "' was not met within " + FormatFloat(InputScript::kWaitLimit) +
                                   " s; the rest of the script does not play");
            script_->next = script_->script.entries().size();
        }
        return false;
    }
    // Lets the next path entry start a time limit of its own.
    script_->waiting = false;
    if (entry.action == Action::Wait) return true;
    std::optional<Vector2> at = InputScript::ScreenCentre(*target);
    if (!at) {
        // The error is counted but the entry passes as played, so the script goes on with the one
        // below.
        ScriptError(entry, "no main camera to find " + entry.argument + " on the screen");
        return true;
    }
    PlatformEvent e;
    e.position = *at;
    auto push = [this, &e](PlatformEvent::Kind kind) {
        e.kind = kind;
        PlatformEvents::Push(e);
        // Holds back the path entries that follow until the next frame, through the check at the
        // top.
        script_->pushedFrame = Time::frameCount();
    };
    // A click pushes its press here and its release two lines on, both at the same point and in
    // the same frame, so the pair itself makes no movement that could become a drag.
    if (entry.action == Action::Click || entry.action == Action::Down) push(PlatformEvent::Kind::PointerDown);
    if (entry.action == Action::Move) push(PlatformEvent::Kind::PointerMove);
    if (entry.action == Action::Click || entry.action == Action::Up) push(PlatformEvent::Kind::PointerUp);
    return true;
}

// Plays entries in file order and stops at the first that is not due, even if a later one already
// is. Several can play in one frame.
void InputSystem::FeedScript() {
    if (!script_) return;
    const auto& entries = script_->script.entries();
    const int64_t now = Time::frameCount();
    const double unscaled = Time::unscaledTime();
    while (script_->next < entries.size()) {
        const auto& entry = entries[script_->next];
        bool due = false;
        // A frame of 0 or more selects frame timing, a negative one selects seconds. With Play in
        // frame 100 and the last entry played in frame 110, frame 3 is due in 103 when absolute
        // and in 113 when relative. The tolerance on seconds absorbs rounding in the sums.
        if (entry.relative)
            due = entry.frame >= 0 ? script_->lastFrame + entry.frame <= now
                                   : script_->lastTime + entry.seconds <= unscaled + 1e-9;
        else
            due = entry.frame >= 0 ? script_->startFrame + entry.frame <= now
                                   : script_->startTime + entry.seconds <= unscaled + 1e-9;
        if (!due) break;
        switch (entry.action) {
            case InputScript::Action::Event:
                PlatformEvents::Push(entry.event);
                script_->pushedFrame = now;
                break;
            case InputScript::Action::Screenshot: {
                std::string where = script_->script.source() + ":" + std::to_string(entry.line) + ": ";
                // Runs at the end of the frame, when script_ may already be reset, so it carries
                // its own copy of the message prefix and does not go through ScriptError.
                auto failed = [this, where, file = entry.argument] {
                    ++scriptErrors_;
                    Log::Error(where + "the screenshot " + file + " could not be written");
                };
                Engine::Get().Routines().Start(CoScreenshot(entry.argument, failed), nullptr);
                break;
            }
            default:
                // Still waiting: the entries below wait too. Given up: the script ends.
                if (!PlayPathEntry(entry) && script_->next < entries.size()) return;
                break;
        }
        // After giving up, next already stands at the end and must not be moved beyond it.
        if (script_->next >= entries.size()) break;
        ++script_->next;
        // The frame an entry really played in, not the one it was planned for: if a wait is met in
        // frame 200, a following +5 plays in 205.
        script_->lastFrame = now;
        script_->lastTime = unscaled;
    }
    // Reset only after the loop, because entries and entry refer into script_. An empty script
    // ends here on its first feed.
    if (script_->next >= entries.size()) script_.reset();
}

// Ends playback and tells whether the script ran without errors, counted since the last
// PlayScript, so it also answers for a script that had already finished.
bool InputSystem::FinishScript() {
    if (script_) {
        const auto& entries = script_->script.entries();
        for (size_t i = script_->next; i < entries.size(); ++i) {
            // Plain events and screenshots left unplayed are no error. Only the first open path
            // entry is reported, as those below it were held up by it.
            if (entries[i].action == InputScript::Action::Event || entries[i].action == InputScript::Action::Screenshot)
                continue;
            ScriptError(entries[i], std::string("'") + PathWord(entries[i].action) + " " + entries[i].argument +
                                        "' was not met by the end of the run");
            break;
        }
        script_.reset();
    }
    return scriptErrors_ == 0;
}

void InputSystem::StartRecording() {
    // Replaces a recording already running, whose events are lost.
    recording_ = Recording{InputScript(), Time::frameCount()};
}

InputScript InputSystem::StopRecording() {
    // Without a running recording the caller gets an empty script.
    InputScript out = recording_ ? std::move(recording_->script) : InputScript();
    recording_.reset();
    return out;
}

// ---- polling ----

bool InputSystem::GetMouseButton(int button) const {
    // The range check comes first and guards the array access; a button outside 0 to kButtons - 1
    // reads as not pressed.
    return button >= 0 && button < kButtons && held_[button];
}
bool InputSystem::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kButtons && down_[button];
}
bool InputSystem::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kButtons && up_[button];
}
bool InputSystem::GetKey(std::string_view key) const {
    return keysHeld_.find(key) != keysHeld_.end();
}
bool InputSystem::GetKeyDown(std::string_view key) const {
    return keysDown_.find(key) != keysDown_.end();
}
bool InputSystem::GetKeyUp(std::string_view key) const {
    return keysUp_.find(key) != keysUp_.end();
}

// ---- blockers ----

void InputSystem::AddBlocker(InputBlocker* blocker) {
    // Adding a blocker again moves it to the end of the list without a double entry, and the end
    // wins between equal priorities.
    RemoveBlocker(blocker);
    blockers_.emplace_back(blocker);
}

void InputSystem::RemoveBlocker(InputBlocker* blocker) {
    // Entries whose blocker is gone are cleared out along the way.
    std::erase_if(blockers_, [blocker](const Ref<InputBlocker>& b) { return !b || b.get_if() == blocker; });
}

// Walks from the newest to the oldest and replaces the best only on a strictly higher priority.
// With priorities 1, 5 and 5 in order of adding, the last one wins. Disabled blockers stay in the
// list but do not count.
InputBlocker* InputSystem::activeBlocker() const {
    InputBlocker* best = nullptr;
    for (auto it = blockers_.rbegin(); it != blockers_.rend(); ++it)
        if (InputBlocker* b = it->get_if())
            if (b->isActiveAndEnabled() && (!best || b->priority > best->priority)) best = b;
    return best;
}

// Only the winning blocker is asked: a modal one below a non-modal one of higher priority does not
// count as modal.
InputBlocker* InputSystem::ModalBlocker() const {
    InputBlocker* b = activeBlocker();
    return b && b->modal ? b : nullptr;
}

// ---- hit testing ----

// Cameras from the top down (every camera's view is the whole screen); the first that hits
// anything decides. Within a camera the nearest collider on a layer it sees wins.
GameObject* InputSystem::HitTest(Vector2 screen) const {
    std::vector<Camera*> cameras = Camera::DrawOrder();
    if (cameras.empty()) return nullptr;
    // Collected once and shared by the cameras tried below.
    std::vector<BoxCollider*> colliders = Engine::Get().FindObjectsOfType<BoxCollider>();
    for (auto cam = cameras.rbegin(); cam != cameras.rend(); ++cam)
        if (GameObject* best = NearestHit(**cam, screen, colliders)) return best;
    return nullptr;
}

GameObject* InputSystem::HitTest(Vector2 screen, const Camera* camera) const {
    // A null camera stands for the main one; without either there is no hit.
    if (!camera) camera = Camera::main();
    if (!camera) return nullptr;
    return NearestHit(*camera, screen, Engine::Get().FindObjectsOfType<BoxCollider>());
}

GameObject* InputSystem::NearestHit(const Camera& camera, Vector2 screen, const std::vector<BoxCollider*>& colliders) {
    // A mask with all bits set excludes no layer, which saves asking the camera about each
    // collider.
    bool cullsLayers = camera.cullingMask != ~0u;
    Ray ray = camera.ScreenPointToRay(screen);
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (BoxCollider* c : colliders) {
        if (!c->enabled() || (cullsLayers && !camera.Sees(c->gameObject()))) continue;
        float d = 0;
        if (!c->Raycast(ray.origin, &d)) continue;
        if (d <= bestDistance) {  // equal distance: the later one is drawn on top
            best = &c->gameObject();
            bestDistance = d;
        }
    }
    return best;
}

InputSystem::Hit InputSystem::Target(Vector2 screen) const {
    InputBlocker* blocker = activeBlocker();
    // A non-modal blocker takes the whole screen for itself, so neither UI nor colliders are
    // looked at.
    if (blocker && !blocker->modal) return {&blocker->gameObject(), false};
    std::vector<UiSystem::Hit> ui;
    if (auto* system = Engine::Get().FindSystem<UiSystem>()) ui = system->RaycastAll(screen);
    if (blocker) {
        // A modal blocker lets through only UI at or below its own object: the first hit whose
        // parent chain reaches it wins. A point that touches none of its UI goes to the blocker
        // itself.
        for (const auto& hit : ui)
            for (Transform* t = &hit.graphic->transform(); t; t = t->parent())
                if (&t->gameObject() == &blocker->gameObject()) return {&hit.graphic->gameObject(), true};
        return {&blocker->gameObject(), false};
    }
    // UI over the board first, then the colliders as one unit, then UI behind the board.
    if (!ui.empty() && ui.front().overBoard) return {&ui.front().graphic->gameObject(), true};
    if (GameObject* collider = HitTest(screen)) return {collider, false};
    if (!ui.empty()) return {&ui.front().graphic->gameObject(), true};
    return {};
}

// A blocker that comes up during a gesture ends it for the object below: that object hears
// nothing more (no release it did not get, no click), and the next press starts afresh.
void InputSystem::AbandonIfBlocked() {
    InputBlocker* b = activeBlocker();
    if (!b) return;
    GameObject* blocker = &b->gameObject();
    // A modal blocker's own UI keeps its gestures.
    auto inside = [&](const Ref<GameObject>& object) {
        GameObject* o = object.get_if();
        if (o == blocker) return true;
        if (!b->modal || !o) return false;
        for (Transform* t = &o->transform(); t; t = t->parent())
            if (&t->gameObject() == blocker) return true;
        return false;
    };
    // Press and hover are judged apart. The gesture stays active with its targets emptied, and
    // Deliver and DeliverTo ignore an empty target, so the later release runs its course without
    // reaching the old object.
    if (!inside(gesture_.press)) {
        gesture_.press = nullptr;
        gesture_.pressUi = false;
        gesture_.pressHandler = nullptr;
        gesture_.dragHandler = nullptr;
    }
    if (!inside(gesture_.hover)) {
        gesture_.hover = nullptr;
        gesture_.hoverUi = false;
    }
}

// ---- gestures ----

PointerEventData InputSystem::MakeData(Vector2 at, int button) const {
    PointerEventData d;
    d.screenPosition = at;
    d.pressScreenPosition = gesture_.pressScreen;
    d.pressWorldPosition = gesture_.pressWorld;
    // Measured from the previous event, so callers build the data before they update
    // lastEventPosition_: from (100, 50) to (103, 54) gives (3, 4).
    d.delta = at - lastEventPosition_;
    d.button = button;
    d.dragging = gesture_.dragging;
    if (Camera* camera = Camera::main()) d.worldPosition = camera->ScreenToWorldPoint({at.x, at.y, 0});
    return d;
}

void InputSystem::PointerDown(Vector2 at, int button) {
    if (button < 0 || button >= kButtons) return;
    // A repeated press of a held button gives no second edge.
    if (!held_[button]) down_[button] = true;
    held_[button] = true;
    // A second press while a gesture runs (another finger) neither moves the pointer nor starts one.
    if (gesture_.active) return;
    position_ = at;
    lastEventPosition_ = at;
    // Other buttons update the polled state and the pointer position but start no gesture and
    // cause no callbacks.
    if (button != 0) return;
    gesture_ = Gesture();
    gesture_.active = true;
    gesture_.pressScreen = at;
    if (Camera* camera = Camera::main()) gesture_.pressWorld = camera->ScreenToWorldPoint({at.x, at.y, 0});
    Hit hit = Target(at);
    gesture_.press = hit.object;
    gesture_.hover = hit.object;
    gesture_.pressUi = gesture_.hoverUi = hit.ui;
    PointerEventData data = MakeData(at, button);
    Deliver(gesture_.hover, gesture_.hoverUi, Hook::Enter, data);
    if (hit.ui) {
        // The press goes to the nearest object upward that takes it. That object is remembered, so
        // that the release reaches the same one wherever the pointer is by then.
        gesture_.pressHandler = TakerOf(hit.object, PointerHook::Down);
        DeliverTo(gesture_.pressHandler.get_if(), Hook::Down, data);
    } else {
        Deliver(gesture_.press, false, Hook::Down, data);
    }
}

void InputSystem::PointerMove(Vector2 at) {
    position_ = at;
    if (!gesture_.active) {
        lastEventPosition_ = at;
        return;
    }
    // Before the hover comparison below, so that an object cut off by a blocker does not get an
    // Exit either.
    AbandonIfBlocked();
    Hit hit = Target(at);
    // The move that crosses the threshold begins the drag and is its first step. A UI press
    // drags only when something above it takes the drag.
    bool begins = !gesture_.dragging && at != gesture_.pressScreen &&
                  (at - gesture_.pressScreen).Length() >= dragThreshold_;
    if (begins && gesture_.pressUi) {
        gesture_.dragHandler = gesture_.press ? TakerOf(gesture_.press.get_if(), PointerHook::BeginDrag) : nullptr;
        // With no taker the press stays a press: later moves look for a taker again, and the
        // release can still click.
        if (!gesture_.dragHandler) begins = false;
    }
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly 10 and
    // begins a drag. Set before MakeData, so the BeginDrag data already reports dragging.
    if (begins) gesture_.dragging = true;
    PointerEventData data = MakeData(at, 0);
    lastEventPosition_ = at;
    if (gesture_.hover.get_if() != hit.object) {
        // The old hover is kept aside because gesture_ names the new one before any callback runs;
        // Exit goes out first, then Enter.
        Ref<GameObject> left = gesture_.hover;
        bool leftUi = gesture_.hoverUi;
        gesture_.hover = hit.object;
        gesture_.hoverUi = hit.ui;
        Deliver(left, leftUi, Hook::Exit, data);
        Deliver(gesture_.hover, gesture_.hoverUi, Hook::Enter, data);
    }
    if (gesture_.pressUi) {
        if (begins) {
            // The drag belongs to another object: the press ends here, without a click.
            if (gesture_.pressHandler && gesture_.pressHandler.get_if() != gesture_.dragHandler.get_if()) {
                DeliverTo(gesture_.pressHandler.get_if(), Hook::Up, data);
                gesture_.pressHandler = nullptr;
            }
            DeliverTo(gesture_.dragHandler.get_if(), Hook::BeginDrag, data);
        }
        if (gesture_.dragging) DeliverTo(gesture_.dragHandler.get_if(), Hook::Drag, data);
        return;
    }
    if (begins) Deliver(gesture_.press, false, Hook::BeginDrag, data);
    if (gesture_.dragging) Deliver(gesture_.press, false, Hook::Drag, data);
}

void InputSystem::PointerUp(Vector2 at, int button) {
    if (button < 0 || button >= kButtons) return;
    // A release without a press before it gives no edge.
    if (held_[button]) up_[button] = true;
    held_[button] = false;
    // During a gesture another button changes only its polled state.
    if (gesture_.active && button != 0) return;
    if (!gesture_.active) {
        position_ = at;
        lastEventPosition_ = at;
        return;
    }
    // A release away from the last position moved there first.
    if (at != lastEventPosition_) PointerMove(at);
    position_ = at;
    AbandonIfBlocked();
    // Taken down before the callbacks, so that they run with no gesture active and the local copy
    // keeps the targets.
    Gesture g = gesture_;
    gesture_ = Gesture();
    Hit hit = Target(at);
    PointerEventData data = MakeData(at, button);
    // MakeData read the freshly emptied gesture_, so the press values are put back from the copy.
    data.pressScreenPosition = g.pressScreen;
    data.pressWorldPosition = g.pressWorld;
    data.dragging = g.dragging;
    lastEventPosition_ = at;
    if (g.pressUi) {
        DeliverTo(g.pressHandler.get_if(), Hook::Up, data);
        if (!g.dragging && g.press && hit.ui) {
            // The objects pressed and released on may differ as long as both lead up to the same
            // click taker, such as a button's label and its icon.
            GameObject* clicker = TakerOf(g.press.get_if(), PointerHook::Click);
            if (clicker && clicker == TakerOf(hit.object, PointerHook::Click)) DeliverTo(clicker, Hook::Click, data);
        }
        if (g.dragging) DeliverTo(g.dragHandler.get_if(), Hook::EndDrag, data);
    } else {
        Deliver(g.press, false, Hook::Up, data);
        // Colliders are stricter than UI: the release has to hit the very object that was pressed.
        if (g.press && g.press.get_if() == hit.object && !g.dragging) Deliver(g.press, false, Hook::Click, data);
        if (g.dragging) Deliver(g.press, false, Hook::EndDrag, data);
    }
    // Hover exists only during a gesture, so each release ends it, after the other callbacks.
    Deliver(g.hover, g.hoverUi, Hook::Exit, data);
}

void InputSystem::DeliverScroll(Vector2 at, float delta) {
    // Any active blocker stops scrolling, even over a modal blocker's own UI. Colliders get no
    // scroll either.
    if (activeBlocker()) return;
    Hit hit = Target(at);
    if (!hit.ui) return;
    PointerEventData data = MakeData(at, 0);
    data.scrollDelta = delta;
    DeliverTo(TakerOf(hit.object, PointerHook::Scroll), Hook::Scroll, data);
}

namespace {

uint32_t HookBit(int hook) {
    // Indexed by the value of Hook, without a range check, so the order here has to follow that
    // enum; a new hook needs its bit at the matching place.
    static constexpr uint32_t bits[] = {PointerHook::Enter, PointerHook::Exit,      PointerHook::Down,
                                        PointerHook::Up,    PointerHook::Click,     PointerHook::BeginDrag,
                                        PointerHook::Drag,  PointerHook::EndDrag,   PointerHook::Scroll};
    return bits[hook];
}

}  // namespace

// The nearest object from the given one upward with an active, enabled component that takes the
// hook. A null start gives null.
GameObject* InputSystem::TakerOf(GameObject* from, uint32_t hookBit) {
    for (GameObject* o = from; o; o = o->parent())
        for (auto& c : o->components())
            if (c->isActiveAndEnabled() && (c->pointerHooks() & hookBit)) return o;
    return nullptr;
}

void InputSystem::Deliver(const Ref<GameObject>& target, bool ui, Hook hook, const PointerEventData& data) {
    GameObject* object = target.get_if();
    if (!object || !object->activeInHierarchy()) return;
    // For UI the taker is looked up per hook, so Enter can land on another ancestor than Down
    // does.
    if (ui) {
        DeliverTo(TakerOf(object, HookBit(static_cast<int>(hook))), hook, data);
        return;
    }
    InputBlocker* blocker = activeBlocker();
    bool isBlocker = blocker && &blocker->gameObject() == object;
    if (!isBlocker && !HasEnabledCollider(*object)) return;
    std::vector<Ref<Component>> receivers;
    // Collected as references before the first call, because a callback may add or remove
    // components and so change the list being walked.
    for (auto& c : object->components()) receivers.emplace_back(c.get());
    for (auto& ref : receivers) Call(ref.get_if(), hook, data);
}

void InputSystem::DeliverTo(GameObject* handler, Hook hook, const PointerEventData& data) {
    // A null handler is normal here: it is what TakerOf gives when nobody takes the hook.
    if (!handler || !handler->activeInHierarchy()) return;
    uint32_t bit = HookBit(static_cast<int>(hook));
    std::vector<Ref<Component>> receivers;
    for (auto& c : handler->components())
        if (c->pointerHooks() & bit) receivers.emplace_back(c.get());
    for (auto& ref : receivers) Call(ref.get_if(), hook, data);
}

void InputSystem::Call(Component* c, Hook hook, const PointerEventData& data) {
    // Checked again for each call, since an earlier receiver may have disabled or removed this
    // one.
    if (!c || !c->isActiveAndEnabled()) return;
    switch (hook) {
        case Hook::Enter:
            c->SafeCall("OnPointerEnter", [&] { c->OnPointerEnter(data); });
            break;
        case Hook::Exit:
            c->SafeCall("OnPointerExit", [&] { c->OnPointerExit(data); });
            break;
        case Hook::Down:
            c->SafeCall("OnPointerDown", [&] { c->OnPointerDown(data); });
            break;
        case Hook::Up:
            c->SafeCall("OnPointerUp", [&] { c->OnPointerUp(data); });
            break;
        case Hook::Click:
            c->SafeCall("OnPointerClick", [&] { c->OnPointerClick(data); });
            break;
        case Hook::BeginDrag:
            c->SafeCall("OnBeginDrag", [&] { c->OnBeginDrag(data); });
            break;
        case Hook::Drag:
            c->SafeCall("OnDrag", [&] { c->OnDrag(data); });
            break;
        case Hook::EndDrag:
            c->SafeCall("OnEndDrag", [&] { c->OnEndDrag(data); });
            break;
        case Hook::Scroll:
            c->SafeCall("OnScroll", [&] { c->OnScroll(data); });
            break;
    }
}

}  // namespace engine
