/*
 * Builds a small scene that drives the anniversary track by keyboard. Register hands the engine a
 * builder, and Build creates the wallet, a camera, a canvas with the track on it, and a Driver
 * that holds a reference to the track. From then on the Driver does the work: it prepares the
 * clear count when it starts, and each key press goes to the track, followed by a redraw where the
 * count may have changed.
 */
#include "screens/demo/AnniversaryDemo.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "metagame/AnniversaryQuestUIHandler.h"
#include "metagame/Coin.h"
#include "metagame/TillboxContext.h"

namespace AnniversaryDemo {

namespace {

// What the game would do around the track: start the event, count clears, redraw.
class Driver : public engine::Component {
  public:
    engine::Ref<AnniversaryQuestUIHandler> track;

    // The count is prepared before the first redraw, because the bar is drawn from it.
    void Start() override {
        AnniversaryQuestUIHandler::TryInitQuestLevelClearCount();
        Redraw();
    }
    void Update() override {
        // The reference is resolved again every frame, so the keys do nothing once the track is
        // gone.
        AnniversaryQuestUIHandler* t = track.get_if();
        if (!t) return;
        if (engine::Input::GetKeyDown("Space")) {
            t->TryIncreaseQuestLevelClearCount();
            Redraw();
        }
        // The flight starts at the middle of the screen in pixels: on a 768 x 1366 screen that is
        // (384, 683).
        if (engine::Input::GetKeyDown("G"))
            if (Coin* coin = t->coin.get_if())
                coin->GainAnimation({static_cast<float>(engine::Screen::width()) / 2.f,
                                     static_cast<float>(engine::Screen::height()) / 2.f, 0},
                                    1.f, true);
    }
    std::string TypeName() const override { return "AnniversaryDemo::Driver"; }

  private:
    void Redraw() {
        if (AnniversaryQuestUIHandler* t = track.get_if()) t->UpdateAnniversaryUI();
    }
};

}  // namespace

void Register() {
    engine::Engine::RegisterScene(kSceneName, [](engine::Scene&) { Build(); });
}

// The wallet comes first, so the context exists before the track with its coin counter is created.
void Build() {
    // The player's wallet, for the coin counter; no store behind it.
    engine::GameObject::Create("TillboxContext")
        ->AddComponent<TillboxContext>(engine::Resources::LoadSettings(TillboxContext::kSettingsName))
        ->prepareStoreOnStart = false;
    auto camera = engine::GameObject::Create("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    auto* cam = camera->AddComponent<engine::Camera>();
    cam->orthographicSize = 6.4f;
    cam->backgroundColor = {0.2f, 0.45f, 0.75f, 1.f};
    cam->clearFlags = engine::CameraClearFlags::SolidColor;

    auto canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {768, 1366};
    canvas->AddComponent<engine::RectTransform>()->Stretch();
    AnniversaryQuestUIHandler* track = AnniversaryQuestUIHandler::Create(&canvas->transform());
    // Redraw skips an empty reference, so the track has to be set here before Start runs for the
    // first draw to show anything.
    engine::GameObject::Create("AnniversaryDemo")->AddComponent<Driver>()->track =
        engine::Ref<AnniversaryQuestUIHandler>(track);
}

}  // namespace AnniversaryDemo
