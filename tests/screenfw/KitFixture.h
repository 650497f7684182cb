#pragma once
// The screen widgets' world: the core services, a 640 x 960 px screen at 160 dpi, a main camera at
// z -10 (orthographic size 4.8: 100 px per unit) under a handler object, an advertising stand-in
// whose banner the test switches, and every class-wide widget state back at its start.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "modules/core/IHandlerBase.h"
#include "modules/locator/DependencyCollector.h"
#include "screenfw/widgets/BannerAnchor.h"
#include "screenfw/widgets/OrientationObserver.h"
#include "sdk/device/LarkspireExt.h"
#include "support/Services.h"

namespace floe_test {

// The banner seam: whether ads run and how high their banner is.
class FakeAdManager : public OrvModule::DependencyResolver::IAdManager {
  public:
    bool running = false;
    int bannerPx = 0;
    bool IsPossibleToShowInterstitial(const std::string&, bool) override { return false; }
    void ShowInterstitial(const std::string&, bool, std::function<void(bool)>) override {}
    int GetBannerHeightInPixel() override { return bannerPx; }
    bool Running() override { return running; }
};

class ScreenHandler : public engine::Component, public IHandlerBase {
  public:
    void DoDataExchange() override {}
};

class KitTest : public support::ServicesTest {
  protected:
    KitTest() {
        engine::Screen::Reset();
        engine::Screen::SetResolution(640, 960);
        OrientationObserver::ResetState();
        BannerAnchor::ResetState();
        sdk::LarkspireExt::Install(nullptr);
        OrvModule::DependencyResolver::DependencyCollector::AdManagerResolver(ads);
        root = engine::GameObject::Create("Screen").get();
        root->AddComponent<ScreenHandler>();
        auto cam = engine::GameObject::Create("Main Camera", root);
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 4.8f;
    }
    ~KitTest() override {
        OrientationObserver::ResetState();
        OrientationObserver::SetMessageSender(nullptr);
        BannerAnchor::ResetState();
        sdk::LarkspireExt::Install(nullptr);
        engine::Screen::Reset();
    }

    // A toolkit camera on the main camera: 640 x 960 native, fit width, the given origin.
    engine::ToolkitCamera* AddToolkitCamera(
        engine::ToolkitCamera::OrthographicOrigin origin = engine::ToolkitCamera::OrthographicOrigin::Center) {
        auto* kit = camera->gameObject().AddComponent<engine::ToolkitCamera>();
        kit->orthographicOrigin = origin;
        kit->resolutionOverride.autoScaleMode = engine::ToolkitCamera::AutoScaleMode::FitWidth;
        kit->UpdateCameraMatrices();
        return kit;
    }

    std::shared_ptr<FakeAdManager> ads = std::make_shared<FakeAdManager>();
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
};

}  // namespace floe_test
