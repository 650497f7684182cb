/*
 * Registers a demo scene that shows a system alert above a locked game screen. Building the scene
 * creates a camera and a popup canvas with a panel, takes a screen lock and asks the first
 * question; from then on each answer triggers the next, so the cycle has no end of its own.
 */
#include "platform/SystemAlertDemo.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/core/ScreenLock.h"
#include "platform/Platform.h"

namespace SystemAlertDemo {
namespace {

void Ask() {
    Larkspire::Platform::SystemAlert("Daily gift", "Take today's gift of 100 coins now?", "Take",
                                     std::string("Later"), [](bool positive) {
                                         engine::Log::Info(std::string("SystemAlertDemo: ") +
                                                           (positive ? "true" : "false"));
                                         // Asked again only from inside the answer's callback,
                                         // after logging, so each alert follows the answer to the
                                         // one before.
                                         Ask();
                                     });
}

void Build(engine::Scene&) {
    auto camera = engine::GameObject::Create("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->backgroundColor = {0.12f, 0.13f, 0.2f, 1};

    // Something of the game's own under the alert: a popup-sorted panel.
    auto canvasObject = engine::GameObject::Create("Popup");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->sortingLayerName = "Popup";
    canvas->sortingOrder = 500;
    canvasObject->AddComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};
    auto panel = engine::GameObject::Create("Panel", canvasObject.get());
    // Smaller than the 720 by 1280 reference, leaving 80 units of width and 380 of height
    // uncovered.
    panel->AddComponent<engine::RectTransform>()->sizeDelta = {640, 900};
    panel->AddComponent<engine::Image>()->SetColor({0.9f, 0.6f, 0.2f, 1});

    // Taken before the first alert and not released in this scene, so the alert has to be
    // answerable while the screen is locked.
    OrvModule::Core::ScreenLock::Lock("Buying");
    Ask();
}

}  // namespace

void Register() {
    engine::Engine::RegisterScene(kSceneName, Build);
}

}  // namespace SystemAlertDemo
