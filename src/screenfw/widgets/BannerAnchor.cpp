/*
 * Places objects above the bottom edge of their camera's view, leaving room for a banner. Enabled
 * anchors join a class-wide list that RearrangeBanners walks, while enabling and orientation
 * changes go through a routine that places a single anchor a frame later. Both paths end in
 * UpdatePositionInternal, which computes y afresh from the camera. One anchor, held in
 * checkInstance, polls the advertising service on behalf of all.
 */
#include "screenfw/widgets/BannerAnchor.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "modules/core/SceneObjectExtension.h"
#include "modules/locator/Facades.h"
#include "screenfw/spritekit/LSTool.h"
#include "screenfw/widgets/OrientationObserver.h"

using OrvModule::DependencyResolver::AdManager;
using OrvModule::DependencyResolver::Debugger;
using OrvModule::SpriteRoot::LSTool;

void BannerAnchor::ResetState() {
    useCheckBannerAnchorAutomatically = false;
    checkPeriod = 1;
    checkInstance = nullptr;
    bannerActive = true;
    checkerTick = 0;
    previousStatus = false;
    bannerAnchors.clear();
}

void BannerAnchor::BannerActive(bool value) {
    // An unchanged value moves nothing; call RearrangeBanners directly to force a new placement.
    if (value == bannerActive) return;
    bannerActive = value;
    RearrangeBanners();
}

// Returns a separate list without the destroyed anchors, so the shared list may change while a
// caller walks the result.
std::vector<BannerAnchor*> BannerAnchor::Anchors() {
    std::vector<BannerAnchor*> out;
    for (auto& a : bannerAnchors)
        if (BannerAnchor* live = a.get_if()) out.push_back(live);
    return out;
}

void BannerAnchor::RearrangeBanners() {
    for (BannerAnchor* a : Anchors()) a->UpdatePositionInternal(OrientationObserver::Orientation());
}

void BannerAnchor::UpdatePosition() {
    UpdatePosition(OrientationObserver::Orientation());
}

void BannerAnchor::UpdatePosition(engine::ScreenOrientation orientation) {
    StartRoutine(coUpdatePosition(orientation));
}

engine::Routine BannerAnchor::coUpdatePosition(engine::ScreenOrientation orientation) {
    co_await engine::NextFrame();
    UpdatePositionInternal(orientation);
}

// The orientation is not used: the camera's current view decides the place. Only y changes, and
// since it does not build on the old y, repeated calls do not add up.
void BannerAnchor::UpdatePositionInternal(engine::ScreenOrientation) {
    // 1.
    engine::Camera* camera = SceneObjectExtension::FindCameraForObject(gameObject());
    Debugger::Assert(camera != nullptr, "BannerAnchor.UpdatePosition() Camera is null : Go[" + gameObject().name() + "]");
    if (!camera) return;
    // 2-4.
    float offset = LSTool::ConvertMillimeterToWorldLength(camera, offsetMilli);
    float banner = LSTool::ConvertPixelToWorldLength(camera, static_cast<float>(AdManager::GetBannerHeightInPixel()));
    bool running = AdManager::Running();
    // 5-6.
    float camY = camera->transform().position().y;
    // orthographicSize is half the view's height, so a camera at y 0 with size 5 has its bottom
    // edge at -5.
    float bottom = camY - camera->orthographicSize;
    // A toolkit camera replaces that edge with one from its own extents: with a centred origin
    // half their height below the camera, otherwise their y added to the camera's.
    if (auto* kit = camera->GetComponent<engine::ToolkitCamera>()) {
        const engine::ToolkitCamera& settings = kit->SettingsRoot();
        engine::Rect e = settings.ScreenExtents();
        bottom = camY + (settings.orthographicOrigin == engine::ToolkitCamera::OrthographicOrigin::Center
                             ? -0.5f * e.height
                             : e.y);
    }
    // 7.
    engine::Vector3 p = transform().position();
    // With the bottom at -5, an offset of 0.3 and a banner of 1.2, y is -3.5 while the service
    // runs and -4.7 while it does not.
    transform().SetPosition({p.x, offset + (running ? banner : 0) + bottom, p.z});
}

void BannerAnchor::OnEnable() {
    // The first anchor enabled while automatic checking is on takes the polling role. Recording
    // the present state keeps the first check from seeing a change that never happened.
    if (!checkInstance && useCheckBannerAnchorAutomatically) {
        checkInstance = engine::Ref<BannerAnchor>(this);
        previousStatus = AdManager::Running();
    }
    // The handler captures this, so the subscription must not outlive the enabled component.
    orientationSub_ = OrientationObserver::onChange.Subscribe(
        [this](engine::ScreenOrientation o) { UpdatePosition(o); });
    UpdatePosition();
    bannerAnchors.emplace_back(this);
}

void BannerAnchor::OnDisable() {
    orientationSub_ = {};
    // Entries of destroyed anchors are swept out along with this one.
    bannerAnchors.erase(std::remove_if(bannerAnchors.begin(), bannerAnchors.end(),
                                       [this](const engine::Ref<BannerAnchor>& a) { return !a || a.get_if() == this; }),
                        bannerAnchors.end());
}

void BannerAnchor::Update() {
    // checkerTick is shared by the class; letting one anchor advance it keeps it at real time
    // however many are enabled.
    if (checkInstance.get_if() != this) return;
    checkerTick += engine::Time::deltaTime();
    if (checkerTick >= checkPeriod) {
        bool running = AdManager::Running();
        if (running != previousStatus) {
            RearrangeBanners();
            previousStatus = running;
        }
        // Subtracting keeps the remainder: with a period of 1, a tick of 1.02 carries 0.02 over,
        // so the checks do not drift later.
        checkerTick -= checkPeriod;
    }
}
