// The director's lock, popup stack and curtains. Assertions report and go on; where a member lacks
// its handler, camera or curtain, the director reports it and leaves that member alone.
#include "screenfw/director/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "engine/toolkit/ToolkitUIManager.h"
#include "modules/core/SceneObjectExtension.h"
#include "modules/core/ScreenLock.h"
#include "modules/locator/Facades.h"
#include "screenfw/director/IAnimationHandler.h"

namespace OrvModule::SceneDirector {

namespace DR = OrvModule::DependencyResolver;
using engine::GameObject;

namespace {

// The first component, in component order, that implements the interface wins. Null is a normal
// answer: the popup then opens and closes without movement.
IAnimationHandler* AnimationHandlerOf(GameObject& o) {
    for (auto& c : o.components())
        if (auto* a = dynamic_cast<IAnimationHandler*>(c.get())) return a;
    return nullptr;
}

GameObject* DirectChild(GameObject& o, const std::string& name) {
    engine::Transform* child = o.transform().Find(name);
    return child ? &child->gameObject() : nullptr;
}

// Overlays come in name order, since the cache is a sorted map; entries whose object is gone or
// inactive are left out. The result holds plain pointers, so use it at once and don't keep it
// across a wait.
std::vector<GameObject*> ActiveOverlays() {
    std::vector<GameObject*> out;
    for (auto& [name, ref] : Scene::_overlayCache)
        if (GameObject* o = ref.get_if(); o && o->activeSelf()) out.push_back(o);
    return out;
}

// Frame-stepped: the popup opens, its animation plays unless skipped, then its curtain lifts.
engine::Routine ShowRoutine(engine::Ref<GameObject> popupRef, engine::Value param, engine::Ref<GameObject> prevRef,
                            bool skipAnim) {
    // Raised before anything else, so ClosePopup() refuses from here until the opening is through.
    // Each path must reach the matching decrement below.
    ++Scene::PopupShowAnimationCount;
    GameObject* popup = popupRef.get_if();
    DR::Debugger::Assert(popup != nullptr, "popup is null");
    if (popup) {
        engine::Camera* popupCamera = Scene::GetCamera(popup);
        DR::Debugger::Assert(popupCamera != nullptr, "popupCamera is null");
        if (GameObject* prev = prevRef.get_if()) {
            engine::Camera* prevCamera = Scene::GetCamera(prev);
            // One step above the popup beneath: a previous depth of 5 gives 6. Without a previous
            // popup the base depth is used, cut to a whole number.
            if (popupCamera && prevCamera) popupCamera->depth = prevCamera->depth + 1;
            // Only the member directly beneath needs covering here; whatever lies deeper was
            // covered when that one opened.
            Scene::SetCurtain(prev, true);
        } else {
            if (popupCamera) popupCamera->depth = static_cast<int>(Scene::popupBaseDepth);
            if (GameObject* scene = Scene::currentScene.get_if()) Scene::SetCurtain(scene, true);
            for (GameObject* o : ActiveOverlays()) Scene::SetCurtain(o, true);
        }
        // The order matters to the receivers: the popup is active first, then exchanges its data,
        // then gets its parameter, and only then starts to move. A popup shown without a parameter
        // receives itself as the argument.
        popup->SetActive(true);
        DR::Debugger::AssertInspector(SceneObjectExtension::GetHandler(*popup));
        popup->SendMessage("DoDataExchange", engine::Value(), true);
        popup->SendMessage("OnEnterPopup", param.IsNone() ? Scene::ObjectParam(*popup) : param, true);
        if (IAnimationHandler* anim = AnimationHandlerOf(*popup); anim && !skipAnim) {
            engine::Routine show = anim->CoShowAnimation();
            co_await std::move(show);
        }
    }
    // Looked up again because the object may have been destroyed during the wait. The curtain
    // lifts only if this popup is still the current one; if another opened on top meanwhile, it
    // has to stay covered.
    popup = popupRef.get_if();
    if (popup && Scene::currentPopup.get_if() == popup) Scene::SetCurtain(popup, false);
    // Lowered before the message, so that a popup may close itself from OnDidEnterPopup without
    // being refused on its own account.
    --Scene::PopupShowAnimationCount;
    if (popup) popup->SendMessage("OnDidEnterPopup", engine::Value(), false);
}

engine::Routine CloseRoutine(engine::Ref<GameObject> popupRef, bool skipAnim, std::function<void()> completion) {
    // The stack has already been changed by ClosePopup() when this runs, so the code below reads
    // it as it will be after the close. The flag refuses a second close until this one has ended.
    Scene::IsPopupClosing = true;
    if (GameObject* popup = popupRef.get_if()) {
        Scene::SetCurtain(popup, true);
        popup->SendMessage("OnWillLeavePopup", engine::Value(), false);
        if (IAnimationHandler* anim = AnimationHandlerOf(*popup); anim && !skipAnim) {
            engine::Routine hide = anim->CoHideAnimation();
            co_await std::move(hide);
        }
    }
    // A second lookup, as the popup may have gone during the animation. It hears OnLeavePopup
    // while still active and is switched off afterwards.
    if (GameObject* popup = popupRef.get_if()) {
        popup->SendMessage("OnLeavePopup", engine::Value(), false);
        popup->SetActive(false);
    }
    // Only what is now on top becomes usable. With A left under the closed popup, A is uncovered
    // and the scene stays covered; the scene and its overlays are freed only when the stack is
    // empty. A promoted follower counts as the top here, though it has yet to open.
    if (Scene::_popupStack.empty()) {
        if (GameObject* scene = Scene::currentScene.get_if()) Scene::SetCurtain(scene, false);
        for (GameObject* o : ActiveOverlays()) Scene::SetCurtain(o, false);
    } else if (GameObject* top = Scene::_popupStack.back().popup.get_if()) {
        Scene::SetCurtain(top, false);
    }
    // Cleared before the completion, because the close callback may itself close the next popup
    // and would otherwise be refused.
    Scene::IsPopupClosing = false;
    if (completion) completion();
}

}  // namespace

// The value carries the instance id and a liveness test rather than a pointer. The test turns
// false once the reference no longer finds its object.
engine::Value Scene::ObjectParam(GameObject& o) {
    engine::Ref<GameObject> ref(&o);
    return engine::Value(engine::Value::Object{static_cast<uint64_t>(o.GetInstanceID()),
                                               [ref] { return static_cast<bool>(ref); }});
}

// The queue is deliberately not carried over: the copy starts with an empty one. ClosePopup() uses
// it to remember the closing popup and its callback before Next() overwrites the entry.
Scene::PopupItem Scene::PopupItem::CopyOf(const PopupItem& item) {
    PopupItem copy(item.popup.get_if(), item.param, item.callback);
    copy.hasShown = item.hasShown;
    return copy;
}

void Scene::PopupItem::CopyTo(PopupItem& item) const {
    item.popup = popup;
    item.param = param;
    item.callback = callback;
    item.hasShown = hasShown;
}

// Turns this entry into its first follower while keeping the others waiting. Entry A with queue
// [B, C] becomes B with queue [C], since CopyTo() leaves the queue alone. B arrives with hasShown
// false, which is what later makes the close completion open it.
void Scene::PopupItem::Next() {
    if (queue.empty()) return;
    hasShown = false;
    PopupItem head = std::move(queue.front());
    queue.pop_front();
    head.CopyTo(*this);
}

void Scene::Reset() {
    EnableAndroidEscapeEvent(false);
    currentScene = {};
    currentPopup = {};
    hasEnteredFirstScene = false;
    _sceneCache.clear();
    _popupCache.clear();
    _overlayCache.clear();
    _popupStack.clear();
    popupBaseDepth = 0;
    sceneChangeTime = 1;
    passTime = 0;
    moveBackward = false;
    allowOverLap = true;
    onSceneEntered = onSceneLeaved = onPopupOpened = onPopupClosed = nullptr;
    LoadingProgress = 0;
    _sceneHistory.clear();
    MakeTransitions();
    IsLocked = false;
    IsPopupClosing = false;
    PopupShowAnimationCount = 0;
}

// With a popup open only its own curtain is switched. The scene and overlays are already covered
// by the opening, and must remain so when a lock is released above them.
void Scene::CurtainBelowPopups(bool isOn) {
    if (GameObject* popup = currentPopup.get_if()) {
        SetCurtain(popup, isOn);
    } else if (GameObject* scene = currentScene.get_if()) {
        SetCurtain(scene, isOn);
        for (GameObject* o : ActiveOverlays()) SetCurtain(o, isOn);
    }
}

// IsLocked is a flag, not a count: after two calls to Lock() a single Unlock() clears it. While it
// is set the back key is ignored.
void Scene::Lock(bool enableCurtain, const std::string& message) {
    CurtainBelowPopups(true);
    Core::ScreenLock::Lock(enableCurtain, message);
    IsLocked = true;
}

void Scene::Unlock() {
    CurtainBelowPopups(false);
    Core::ScreenLock::Unlock();
    IsLocked = false;
}

bool Scene::ShowPopup(const std::string& popupName, const engine::Value& param, Callback onClose) {
    auto found = _popupCache.find(popupName);
    GameObject* popup = found == _popupCache.end() ? nullptr : found->second.get_if();
    DR::Debugger::Assert(popup != nullptr, "'" + popupName + "' popup not found.");
    if (!popup) return false;
    for (auto& item : _popupStack)
        DR::Debugger::Assert(item.popup.get_if() != popup, "'" + popupName + "' popup aleady shown.");
    // Set before the opening starts, since ShowRoutine compares against it to decide whether the
    // curtain may lift.
    currentPopup = popup;
    // Read before the new entry is pushed; afterwards back() would be the new popup itself.
    GameObject* prevPopup = _popupStack.empty() ? nullptr : _popupStack.back().popup.get_if();
    _popupStack.emplace_back(popup, param, std::move(onClose));
    InternalShow(_popupStack.back(), prevPopup);
    // Fires once the opening has been handed over and does not wait for an animation or an ad. The
    // same holds for the true returned.
    if (onPopupOpened) onPopupOpened();
    return true;
}

void Scene::QueuePopup(const std::string& popupName, const engine::Value& param, Callback onClose) {
    auto found = _popupCache.find(popupName);
    GameObject* popup = found == _popupCache.end() ? nullptr : found->second.get_if();
    DR::Debugger::Assert(popup != nullptr, "'" + popupName + "' popup not found.");
    if (!popup) return;
    for (auto& item : _popupStack)
        DR::Debugger::Assert(item.popup.get_if() != popup, "'" + popupName + "' popup aleady shown.");
    if (_popupStack.empty()) {
        ShowPopup(popupName, param, std::move(onClose));
        return;
    }
    // The follower waits for the current top entry, not for the whole stack. With [A, B] open, a
    // queued C hangs on B: closing B opens C above A. If D is opened over B first, C still waits
    // for B.
    _popupStack.back().Append(PopupItem(popup, param, std::move(onClose)));
}

void Scene::ShowInterstitialWithSceneLock(GameObject* popup, bool isEnter, std::function<void(bool)> interstitialClose,
                                          std::function<void()> refused) {
    // The gate is asked again right before the ad; a no now must still let the popup move.
    if (DR::AdManager::IsPossibleToShowInterstitial(popup->name(), isEnter)) {
        DR::AdManager::ShowInterstitial(popup->name(), isEnter, std::move(interstitialClose));
    } else {
        refused();
    }
}

void Scene::InternalShow(PopupItem& item, GameObject* prevPopup) {
    // Marked at once, even if the object turns out to be gone, so that a close completion does not
    // try to open this entry again.
    item.hasShown = true;
    GameObject* popup = item.popup.get_if();
    if (!popup) return;
    engine::Log::Info(">>>>>>>>>>>>>>> [ " + popup->name() + " ]");
    // Everything needed later is copied out of the item now. It lives inside the stack's vector,
    // and a popup opened by a message receiver can make that vector move its elements. References
    // replace pointers because an ad may delay the start.
    engine::Ref<GameObject> popupRef(popup), prevRef(prevPopup);
    engine::Value param = item.param;
    auto start = [popupRef, prevRef, param](bool skipAnim) {
        DR::TaskManager::StartRoutine(ShowRoutine(popupRef, param, prevRef, skipAnim));
    };
    if (!DR::Tillbox::IsRich() && DR::AdManager::IsPossibleToShowInterstitial(popup->name(), true)) {
        // After an ad the popup appears without its animation, whatever the ad's result flag says;
        // if the ad is refused at the last moment, it animates as usual.
        ShowInterstitialWithSceneLock(
            popup, true, [start](bool) { start(true); }, [start] { start(false); });
    } else {
        start(false);
    }
}

// The popup must not be null, as its name is read at once. The completion is held by a copyable
// starter, since both the ad callback and the refusal callback need a copy of it.
void Scene::InternalClose(GameObject* popup, std::function<void()> completion) {
    DR::Debugger::Assert(!IsPopupClosing, "Scene.ClosePopup : Another popup is closing.");
    engine::Log::Info("<<<<<<<<<<<<<<< [ " + popup->name() + " ]");
    engine::Ref<GameObject> popupRef(popup);
    auto start = [popupRef, completion = std::move(completion)](bool skipAnim) {
        DR::TaskManager::StartRoutine(CloseRoutine(popupRef, skipAnim, completion));
    };
    if (!DR::Tillbox::IsRich() && DR::AdManager::IsPossibleToShowInterstitial(popup->name(), false)) {
        ShowInterstitialWithSceneLock(
            popup, false, [start](bool) { start(true); }, [start] { start(false); });
    } else {
        start(false);
    }
}

bool Scene::ClosePopup(const std::string& popupName, const engine::Value& param) {
    DR::Debugger::Assert(_popupCache.count(popupName) != 0, "'" + popupName + "' is not exist.");
    if (IsPopupClosing) {
        engine::Log::Warning("Scene.ClosePopup : Another popup is closing.");
        return false;
    }
    // Closing in the middle of an opening would let two routines switch the same curtains and
    // activity, so it is refused rather than postponed: the caller has to ask again.
    if (PopupShowAnimationCount > 0) {
        engine::Log::Warning("Scene.ClosePopup : Another popup is showing.");
        return false;
    }
    GameObject* current = currentPopup.get_if();
    if (!current) return false;
    // Closing the top entry under another name would close the wrong popup: refuse instead.
    bool isCurrent = current->name() == popupName;
    DR::Debugger::Assert(isCurrent, "'" + popupName + "' is not current popup. Current is " + current->name());
    if (!isCurrent) return false;
    GameObject* top = _popupStack.empty() ? nullptr : _popupStack.back().popup.get_if();
    DR::Debugger::Assert(top == current, "Popup stack piled wrong.");
    if (_popupStack.empty()) return false;

    // Example with stack [A, B] and C queued on B: p takes B, prevPopup is A, closed keeps B, and
    // Next() turns p into C. The stack becomes [A, C] and C is current before B has begun to
    // leave.
    PopupItem p = std::move(_popupStack.back());
    _popupStack.pop_back();
    engine::Ref<GameObject> prevPopup =
        _popupStack.empty() ? engine::Ref<GameObject>() : _popupStack.back().popup;
    // Must precede Next(), which replaces the popup, parameter and callback in p with those of the
    // follower.
    PopupItem closed = PopupItem::CopyOf(p);
    if (p.HasNext()) {
        p.Next();
        _popupStack.push_back(std::move(p));
    }
    currentPopup = _popupStack.empty() ? engine::Ref<GameObject>() : _popupStack.back().popup;

    GameObject* closedPopup = closed.popup.get_if();
    Callback callback = closed.callback;
    // The callback runs first, then the stack is read as it stands at that moment. The hasShown
    // test separates a promoted follower, which still has to open, from a popup that was open
    // underneath all along and must not be opened twice.
    auto completion = [callback, param, prevPopup] {
        if (callback) callback(param);
        if (!_popupStack.empty() && !_popupStack.back().hasShown)
            InternalShow(_popupStack.back(), prevPopup.get_if());
    };
    // If the object has already been destroyed there is nothing to animate, but the callback and
    // any follower still get their turn.
    if (closedPopup) InternalClose(closedPopup, completion);
    else completion();
    if (onPopupClosed) onPopupClosed();
    return true;
}

// Followers in a queue don't count; a name answers true only once its entry is on the stack.
bool Scene::IsPopupOpen(const std::string& popupName) {
    for (auto& item : _popupStack)
        if (GameObject* o = item.popup.get_if(); o && o->name() == popupName) return true;
    return false;
}

// The result tells that a matching member was addressed, not that it handled the message. Unlike
// popups and overlays, the scene is addressed without asking whether it is active.
bool Scene::SendMessageWhere(const std::string& messageName, const engine::Value& param, bool required,
                             const std::function<bool(GameObject&)>& carries) {
    bool sent = false;
    if (GameObject* scene = currentScene.get_if(); scene && carries(*scene)) {
        scene->SendMessage(messageName, param, required);
        sent = true;
    }
    // A copy: a receiver may open or close popups.
    std::vector<engine::Ref<GameObject>> stacked;
    for (auto it = _popupStack.rbegin(); it != _popupStack.rend(); ++it) stacked.push_back(it->popup);
    for (auto& ref : stacked)
        if (GameObject* o = ref.get_if(); o && o->activeSelf() && carries(*o)) {
            o->SendMessage(messageName, param, required);
            sent = true;
        }
    for (GameObject* o : ActiveOverlays())
        if (carries(*o)) {
            o->SendMessage(messageName, param, required);
            sent = true;
        }
    return sent;
}

// The object's name is the key for every later show and close. On a duplicate the first
// registration stays and the newcomer is left untouched; an accepted popup is switched off until
// it is shown.
bool Scene::RegistPopup(GameObject* popupRoot) {
    if (!popupRoot) return false;
    if (_popupCache.count(popupRoot->name())) {
        engine::Log::Error("'" + popupRoot->name() + "' is already registered.");
        return false;
    }
    _popupCache[popupRoot->name()] = popupRoot;
    popupRoot->SetActive(false);
    return true;
}

// Checks the handler, the "cam" child and its camera in turn, reporting the first that is missing
// and answering null. Callers have to be ready for that null.
engine::Camera* Scene::GetCamera(GameObject* sceneMember) {
    DR::Debugger::Assert(sceneMember != nullptr, "Scene.GetCamera sceneMember is null");
    if (!sceneMember) return nullptr;
    bool hasHandler = SceneObjectExtension::GetHandler(*sceneMember) != nullptr;
    DR::Debugger::Assert(hasHandler, "'" + sceneMember->name() + "' has no handler");
    if (!hasHandler) return nullptr;
    GameObject* cam = DirectChild(*sceneMember, "cam");
    DR::Debugger::Assert(cam != nullptr, "'" + sceneMember->name() + "' has no cam");
    if (!cam) return nullptr;
    engine::Camera* camera = cam->GetComponent<engine::Camera>();
    DR::Debugger::Assert(camera != nullptr, "'" + sceneMember->name() + "' cam has no camera");
    return camera;
}

GameObject* Scene::GetCurtain(GameObject* sceneMember) {
    if (!sceneMember) return nullptr;
    bool hasHandler = SceneObjectExtension::GetHandler(*sceneMember) != nullptr;
    DR::Debugger::Assert(hasHandler, "'" + sceneMember->name() + "' has no handler");
    if (!hasHandler) return nullptr;
    // A curtain without a collider is reported but still returned, so a caller that needs the
    // collider must look for it itself, as SetCurtain() does.
    GameObject* curtain = DirectChild(*sceneMember, "curtain");
    DR::Debugger::Assert(curtain != nullptr && curtain->GetComponent<engine::BoxCollider>() != nullptr,
                         "'" + sceneMember->name() + "' has no curtain with a box collider");
    return curtain;
}

void Scene::SetCurtain(GameObject* sceneMember, bool isOn) {
    DR::Debugger::Assert(sceneMember != nullptr, "sceneMember is null");
    if (!sceneMember) return;
    GameObject* curtain = GetCurtain(sceneMember);
    DR::Debugger::Assert(curtain != nullptr, "curtain is null");
    engine::Camera* camera = GetCamera(sceneMember);
    DR::Debugger::Assert(camera != nullptr, "cam is null");
    engine::BoxCollider* boxCol = curtain ? curtain->GetComponent<engine::BoxCollider>() : nullptr;
    DR::Debugger::Assert(boxCol != nullptr, "boxCol is null");
    // A member without its parts is reported and left alone.
    if (!curtain || !camera || !boxCol) return;
    if (isOn) {
        // Measured again at each switch-on, so a changed view is picked up. A view of 10 by 6
        // gives a collider of 12 by 7.2, reaching one unit past the left and right edges. With a
        // bottom-left origin the centre moves to (5, 3, 0), as the view then no longer lies around
        // zero.
        engine::Vector2 view = GetCameraSizeInWorldSpace(camera);
        boxCol->size = engine::Vector3{view.x, view.y, 1} * 1.2f;
        auto* kit = camera->gameObject().GetComponent<engine::ToolkitCamera>();
        if (kit && kit->SettingsRoot().orthographicOrigin == engine::ToolkitCamera::OrthographicOrigin::BottomLeft)
            boxCol->center = {view.x / 2, view.y / 2, 0};
    }
    // Sent on each call, even when the curtain already is in that state, and before the curtain
    // itself switches.
    sceneMember->SendMessage("OnCurtainActive", engine::Value(isOn), false);
    curtain->SetActive(isOn);
}

engine::Camera* Scene::SceneCamera() {
    GameObject* scene = currentScene.get_if();
    DR::Debugger::Assert(scene != nullptr, "currentScene is null");
    return scene ? GetCamera(scene) : nullptr;
}

engine::Camera* Scene::PopupCamera() {
    GameObject* popup = currentPopup.get_if();
    DR::Debugger::Assert(popup != nullptr, "currentPopup is null");
    return popup ? GetCamera(popup) : nullptr;
}

// Cameras at depth 0 or below are passed over: depths -1, 0, 2 and 5 give the one at 5. On a tie
// the first by overlay name stays; null means that none qualifies.
engine::Camera* Scene::TopOverlayCamera() {
    engine::Camera* top = nullptr;
    for (GameObject* o : ActiveOverlays()) {
        engine::Camera* c = GetCamera(o);
        if (c && c->depth > 0 && (!top || c->depth > top->depth)) top = c;
    }
    return top;
}

void Scene::EnableAndroidEscapeEvent(bool value) {
    // The old subscription goes first, so enabling twice leaves one. Two would add the frame time
    // twice and halve the interval.
    escapeSubscription_.Reset();
    escapeSubscribed_ = false;
    if (!value) return;
    if (auto* manager = engine::ToolkitUIManager::Instance()) {
        escapeSubscription_ = manager->OnInputUpdate.Subscribe([] { OnAndroidEscape(); });
        escapeSubscribed_ = true;
    } else {
        engine::Log::Warning("Scene.EnableAndroidEscapeEvent : no toolkit UI manager");
    }
}

void Scene::OnAndroidEscape() {
    // Time is counted even while locked. A release 0.4 s after the last accepted one is dropped,
    // not kept for later, and leaves the counter running; one at 1.2 s is accepted and starts it
    // again from zero.
    passTime += engine::Time::deltaTime();
    if (!IsLocked && engine::SystemInfo::IsAndroidOrEditor() && engine::Input::GetKeyUp("Escape") &&
        passTime >= ESCAPE_TIME_INTERVAL) {
        passTime = 0;
        Escape();
    }
}

// Only one receiver is told, the popup before the scene. Nothing is closed here; what the key does
// is up to that receiver.
void Scene::Escape() {
    if (GameObject* popup = currentPopup.get_if()) {
        popup->SendMessage("OnEscape", engine::Value(), false);
    } else if (GameObject* scene = currentScene.get_if()) {
        scene->SendMessage("OnEscape", engine::Value(), false);
    } else {
        engine::Log::Warning("Escape : Does not response any scene or popup.");
    }
}

// The stack entries stay; only those waiting behind them are dropped, and their close callbacks
// are not called. The failed assertion serves as the report and is raised just for entries that
// had followers.
void Scene::ClearQueuePopup() {
    for (auto& item : _popupStack) {
        if (item.queue.empty()) continue;
        std::string message = "Deleted Queue Popup!";
        for (auto& q : item.queue) message += " " + (q.popup ? q.popup->name() : std::string("null"));
        DR::Debugger::Assert(false, message);
        item.queue.clear();
    }
}

// Entries are dropped without leave messages or close callbacks, and their queues go with them.
// The names are gathered first, since the report needs them.
void Scene::ClearPopupStack() {
    if (_popupStack.empty()) return;
    std::string message = "UnClosed Popup!";
    for (auto& item : _popupStack) message += " " + (item.popup ? item.popup->name() : std::string("null"));
    DR::Debugger::Assert(false, message);
    _popupStack.clear();
}

}  // namespace OrvModule::SceneDirector
