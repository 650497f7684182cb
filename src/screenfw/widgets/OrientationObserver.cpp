/*
 * Reduces the screen's orientation to portrait or landscape and tells the game when it changes.
 * Update compares IsPortrate with the stored `orientation`; on a difference, setOrientation starts
 * a routine that switches the camera's native resolution, waits for the screen's size to agree,
 * then raises onChange and messages the handlers. `androidLock`, read from the device, forces
 * portrait and blocks unlocking.
 */
#include "screenfw/widgets/OrientationObserver.h"

#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "modules/core/IHandlerBase.h"
#include "modules/locator/Facades.h"
#include "sdk/device/LarkspireExt.h"

using engine::Screen;
using engine::ScreenOrientation;

namespace {
OrientationObserver::MessageSender& Sender() {
    static OrientationObserver::MessageSender sender;
    return sender;
}
}  // namespace

void OrientationObserver::SetMessageSender(MessageSender sender) {
    Sender() = std::move(sender);
}

void OrientationObserver::SendToHandlers(std::string_view name, const engine::Value& arg) {
    // An installed sender replaces the search through the scene entirely.
    if (Sender()) {
        Sender()(name, arg);
        return;
    }
    std::vector<engine::GameObject*> targets;
    for (engine::Component* c : engine::Engine::Get().FindObjectsOfType<engine::Component>()) {
        if (!dynamic_cast<IHandlerBase*>(c)) continue;
        engine::GameObject* o = &c->gameObject();
        // Only the last target is compared, so an object with several handlers gets a single
        // message as long as its components come in a row.
        if (targets.empty() || targets.back() != o) targets.push_back(o);
    }
    for (engine::GameObject* o : targets) o->SendMessage(name, arg, false);
}

void OrientationObserver::ResetState() {
    orientation = ScreenOrientation::Unknown;
    androidLock = false;
}

bool OrientationObserver::IsPortrate() {
    if (androidLock) return true;
    switch (Screen::orientation()) {
        case ScreenOrientation::Portrait:
        case ScreenOrientation::PortraitUpsideDown:
            return true;
        case ScreenOrientation::LandscapeLeft:
        case ScreenOrientation::LandscapeRight:
            return false;
        // Judged by what is allowed, not by how the device is held: one permitted landscape side
        // is enough for landscape.
        case ScreenOrientation::AutoRotation:
            if (Screen::autorotateToLandscapeLeft()) return false;
            return !Screen::autorotateToLandscapeRight();
        default:
            return true;
    }
}

void OrientationObserver::OrientationLock(bool isLock) {
    // While the device's own lock holds, requests to unlock are ignored.
    if (androidLock && !isLock) return;
    bool allow = !isLock;
    Screen::SetAutorotateToPortrait(allow);
    Screen::SetAutorotateToPortraitUpsideDown(allow);
    Screen::SetAutorotateToLandscapeLeft(allow);
    Screen::SetAutorotateToLandscapeRight(allow);
    if (!isLock) Screen::SetOrientation(ScreenOrientation::AutoRotation);
}

void OrientationObserver::UpdateCamResolution(ScreenOrientation o) {
    engine::Camera* cam = engine::Camera::main();
    OrvModule::DependencyResolver::Debugger::Assert(cam != nullptr, "OrientationObserver: no main camera");
    if (!cam) return;
    auto* kit = cam->GetComponent<engine::ToolkitCamera>();
    if (!kit) return;
    engine::ToolkitCamera& settings = kit->SettingsRoot();
    if (o == ScreenOrientation::Portrait) {
        settings.nativeResolutionWidth = 640;
        settings.nativeResolutionHeight = 960;
    } else if (o == ScreenOrientation::LandscapeLeft) {
        settings.nativeResolutionWidth = 960;
        settings.nativeResolutionHeight = 640;
    } else {
        // Other values, such as the AutoRotation that Awake may pass, leave the resolution as it
        // is.
        return;
    }
    kit->UpdateCameraMatrices();
}

void OrientationObserver::Awake() {
    orientation = Screen::orientation();
    UpdateCamResolution(orientation);
    // Comes after `orientation` is recorded, because the lock check compares against it.
    UpdateAndroidScreenLock();
}

void OrientationObserver::Update() {
    if (IsPortrate() && orientation != ScreenOrientation::Portrait)
        setOrientation(ScreenOrientation::Portrait);
    else if (!IsPortrate() && orientation != ScreenOrientation::LandscapeLeft)
        setOrientation(ScreenOrientation::LandscapeLeft);
}

void OrientationObserver::setOrientation(ScreenOrientation o) {
    // Stored before the routine finishes, so Update does not start another one for the same change
    // in each frame of the wait.
    orientation = o;
    StartRoutine(checkOrientationComplete(o));
}

engine::Routine OrientationObserver::checkOrientationComplete(ScreenOrientation o) {
    UpdateCamResolution(o);
    for (;;) {
        // Tested before the wait, so the news goes out one frame after the size first fits. A
        // square screen satisfies neither test and keeps the routine waiting.
        bool complete = false;
        if (o == ScreenOrientation::LandscapeLeft) complete = Screen::height() < Screen::width();
        if (o == ScreenOrientation::Portrait) complete = Screen::width() < Screen::height();
        co_await engine::NextFrame();
        if (complete) {
            if (onChange.HasListeners()) onChange.Raise(o);
            SendToHandlers("OnOrientationChanged", engine::Value(static_cast<int32_t>(o)));
            co_return;
        }
    }
}

void OrientationObserver::UpdateAndroidScreenLock() {
    bool locked = false;
    try {
        locked = sdk::LarkspireExt::isRotationLock();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("OrientationObserver: the rotation-lock query failed: ") + e.what());
        // A failed query keeps the previous lock state.
        return;
    } catch (...) {
        engine::Log::Error("OrientationObserver: the rotation-lock query failed");
        return;
    }
    if (locked == androidLock) return;
    // Must precede the calls below: OrientationLock(false) returns early while this is still true.
    androidLock = locked;
    if (locked) {
        OrientationLock(true);
        // If portrait is already current, nothing is switched or announced.
        if (orientation != ScreenOrientation::Portrait) {
            Screen::SetOrientation(ScreenOrientation::Portrait);
            setOrientation(ScreenOrientation::Portrait);
        }
    } else {
        OrientationLock(false);
    }
}
