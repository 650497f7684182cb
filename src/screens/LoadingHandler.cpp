/*
 * Shows a loading screen while the play scene loads behind it. BuildScene creates the screen in
 * code and attaches the handler; Start waits for the consent step, and only its callback starts
 * CoMoveProgress. That routine fills the bar and holds the new scene back until the bar is full,
 * so a fast load still shows a complete bar.
 */
#include "screens/LoadingHandler.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modules/core/IndicatorWithMessage.h"
#include "modules/locator/DependencyResolverManager.h"
#include "platform/consent/LSConsent.h"
#include "platform/ZeltLight.h"

namespace {

// The clamp keeps t within 0 and 1, so a timer that runs past its end gives exactly the end value
// for a range of 0 to 1. CoMoveProgress relies on this when it compares with 1.
float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.f, 1.f);
}

// The spinner beside the bar: a quarter turn every quarter second of unscaled time.
class LoadingSpinner : public engine::Component {
  public:
    void Update() override {
        auto e = transform().localEulerAngles();
        // The step follows the frame time: at 60 frames a second it is 6 degrees per frame.
        e.z -= 360.f * engine::Time::unscaledDeltaTime();
        transform().SetLocalEulerAngles(e);
    }
    std::string TypeName() const override { return "LoadingSpinner"; }
};

}  // namespace

void LoadingHandler::Awake() {
    OrvModule::DependencyResolver::DependencyResolverManager::SetDependency();
}

void LoadingHandler::Start() {
    engine::Ref<LoadingHandler> self(this);
    // The callback may come after the handler is gone, so it holds a Ref and then does nothing.
    LSConsent::Begin([self] {
        if (LoadingHandler* h = self.get_if()) h->OnConsent();
    });
}

void LoadingHandler::OnConsent() {
    ZeltLight::logEvent(
        "LoadCompleteTime",
        {engine::FormatFloat(static_cast<float>(engine::Time::realtimeSinceStartup())), "IN"});
    StartRoutine(CoMoveProgress());
}

engine::Routine LoadingHandler::CoMoveProgress() {
    OrvModule::Core::IndicatorWithMessage::Show(false, "");
    asyncOp = beginLoad ? beginLoad() : engine::Engine::Get().LoadSceneAsync(kPlayScene);
    if (!asyncOp) co_return;  // not registered: the engine logged it
    // Keeps the loaded scene from taking over until the loop below allows it.
    asyncOp->allowSceneActivation = false;
    float timer = 0;
    if (asyncOp->isDone) co_return;
    co_await engine::NextFrame();
    while (true) {
        timer += engine::Time::deltaTime();
        const float p = asyncOp->progress;
        float value;
        // At 0.9 the load is treated as ready, and the bar runs toward 1 with the timer: 1 second
        // gives 0.5 and 2 seconds give 1, which releases the scene.
        if (p >= 0.9f) {
            value = Lerp(0, 1, timer * 0.5f);
            if (value == 1.f) asyncOp->allowSceneActivation = true;
        } else {
            // Before that the bar approaches the reported progress over 2 seconds: p = 0.5 and a
            // timer of 1 give 0.25.
            value = Lerp(0, p, timer * 0.5f);
            if (value >= p) timer = 0;
        }
        shown = value;
        if (engine::Image* bar = progress.get_if()) bar->fillAmount = value;
        if (asyncOp->isDone) co_return;
        co_await engine::NextFrame();
    }
}

// Must run before the scene "Loading" is asked for, since the engine knows it only through this
// registration.
void LoadingHandler::Register() {
    engine::Engine::RegisterScene("Loading", BuildScene);
}

void LoadingHandler::BuildScene(engine::Scene&) {
    auto camera = engine::GameObject::Create("Main Camera");
    camera->transform().SetPosition({0, 0, -10});
    camera->AddComponent<engine::Camera>()->orthographicSize = 6.4f;

    auto canvasObject = engine::GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvasObject->AddComponent<engine::CanvasScaler>()->referenceResolution = {768, 1366};

    auto title = engine::GameObject::Create("Title", canvasObject.get());
    auto* titleRect = title->AddComponent<engine::RectTransform>();
    titleRect->anchoredPosition = {0, 240};
    titleRect->sizeDelta = {600, 160};
    auto* titleText = title->AddComponent<engine::Text>();
    titleText->text = "floe";
    titleText->fontSize = 120;
    titleText->alignment = engine::TextAnchor::MiddleCenter;

    auto back = engine::GameObject::Create("ProgressBack", canvasObject.get());
    auto* backRect = back->AddComponent<engine::RectTransform>();
    backRect->anchoredPosition = {0, -420};
    backRect->sizeDelta = {520, 36};
    back->AddComponent<engine::Image>()->SetColor({0.1f, 0.15f, 0.25f, 1});

    // A child of the dark back plate, stretched over it, so resizing the plate resizes the bar
    // too.
    auto bar = engine::GameObject::Create("Progress", back.get());
    bar->AddComponent<engine::RectTransform>()->Stretch();
    auto* fill = bar->AddComponent<engine::Image>();
    fill->SetColor({0.45f, 0.8f, 1, 1});
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    // Starts empty; CoMoveProgress writes the later values through the handler's progress Ref.
    fill->fillAmount = 0;

    auto spinner = engine::GameObject::Create("Spinner", canvasObject.get());
    auto* spinnerRect = spinner->AddComponent<engine::RectTransform>();
    spinnerRect->anchoredPosition = {300, -420};
    spinnerRect->sizeDelta = {48, 48};
    spinner->AddComponent<engine::Image>()->SetSprite(engine::Sprites::FindOrPlaceholder("indicator"));
    spinner->AddComponent<LoadingSpinner>();

    auto caption = engine::GameObject::Create("Caption", canvasObject.get());
    auto* captionRect = caption->AddComponent<engine::RectTransform>();
    captionRect->anchoredPosition = {0, -480};
    captionRect->sizeDelta = {520, 60};
    auto* captionText = caption->AddComponent<engine::Text>();
    captionText->text = "Loading…";
    captionText->fontSize = 36;
    captionText->alignment = engine::TextAnchor::MiddleCenter;

    auto* handler = canvasObject->AddComponent<LoadingHandler>();
    // Bound after the handler is added, so Awake must not count on it. CoMoveProgress checks the
    // Ref each frame and goes on loading without a bar if it is empty.
    handler->progress = engine::Ref<engine::Image>(fill);
}
