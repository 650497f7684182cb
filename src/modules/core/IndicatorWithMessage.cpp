/*
 * Makes and drives one overlay that covers the screen and blocks input. The static calls create
 * the instance when there is none, then work on it through a reference and do nothing if creation
 * failed. Showing activates the root object, places the blocker and sets curtain, text and
 * indicator together; hiding only deactivates the root, so the parts keep their last state.
 */
#include "modules/core/IndicatorWithMessage.h"

#include "engine/core/BoxCollider.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/input/InputBlocker.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "modules/locator/Facades.h"

namespace OrvModule::Core {
namespace {

constexpr const char* kTemplate = "IndicatorWithMessage";
// Far larger than any view: the curtain and the blocker cover the screen whatever the camera shows.
constexpr float kCover = 1000.f;

}  // namespace

// The root gets two branches: the blocker as a scene object, and a canvas with curtain, message
// and indicator. The component's references are filled in here because the later calls reach the
// parts through them alone; a part left unset is skipped there.
engine::Ref<engine::GameObject> IndicatorWithMessage::BuildDefaultTemplate(engine::Transform* parent) {
    auto root = engine::GameObject::Create(kTemplate, parent);
    auto* self = root->AddComponent<IndicatorWithMessage>();

    auto collider = engine::GameObject::Create("boxCollider", root.get());
    collider->AddComponent<engine::BoxCollider>()->size = {kCover, kCover, 0};
    collider->AddComponent<engine::InputBlocker>();
    self->boxCollider = collider;

    // Over everything, popups and fades included.
    auto canvasObject = engine::GameObject::Create("Canvas", root.get());
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = 32767;
    canvasObject->AddComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};

    auto curtain = engine::GameObject::Create("curtain", canvasObject.get());
    curtain->AddComponent<engine::RectTransform>()->Stretch();
    auto* image = curtain->AddComponent<engine::Image>();
    // Starts clear; ShowInstance sets the alpha on each call.
    image->SetColor({0, 0, 0, 0});
    self->curtain = image;

    auto message = engine::GameObject::Create("message", canvasObject.get());
    auto* rect = message->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {640, 200};
    auto* text = message->AddComponent<engine::Text>();
    text->fontSize = 44;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->SetColor(engine::Color::white);
    self->message = text;

    auto indicator = engine::GameObject::Create("indicator", canvasObject.get());
    auto* spot = indicator->AddComponent<engine::RectTransform>();
    spot->anchoredPosition = {0, -150};
    spot->sizeDelta = {96, 96};
    auto* spinner = indicator->AddComponent<engine::Image>();
    spinner->SetSprite(engine::Sprites::FindOrPlaceholder("indicator"));
    spinner->raycastTarget = false;
    self->indicator = indicator;
    return root;
}

// Keeps an instance that did not come from Initialize as well; Initialize makes the same call
// itself and so does not depend on Awake having run.
void IndicatorWithMessage::Awake() {
    engine::Engine::Get().DontDestroyOnLoad(&gameObject());
}

// Returns at once while an instance exists. A template already registered under the name is used
// instead of the built one. When the made object lacks the component, the instance stays empty and
// the next call tries again.
void IndicatorWithMessage::Initialize() {
    if (instance) return;
    if (!engine::Templates::Has(kTemplate)) engine::Templates::Register(kTemplate, BuildDefaultTemplate);
    engine::Ref<engine::GameObject> made = engine::Templates::Instantiate(kTemplate);
    IndicatorWithMessage* found = made ? made->GetComponent<IndicatorWithMessage>() : nullptr;
    DependencyResolver::Debugger::Assert(found != nullptr,
                                         "IndicatorWithMessage : the template has no IndicatorWithMessage");
    instance = found;
    if (!found) return;
    engine::Engine::Get().DontDestroyOnLoad(&found->gameObject());
    // Made hidden: asking for the text alone must not lock the screen.
    found->gameObject().SetActive(false);
}

void IndicatorWithMessage::Show(bool enableCurtain, const std::string& text) {
    if (!instance) Initialize();
    if (auto* self = instance.get_if()) self->ShowInstance(enableCurtain, text);
}

void IndicatorWithMessage::ShowInstance(bool enableCurtain, const std::string& text) {
    gameObject().SetActive(true);
    // Placed anew on each call, because the main camera may have moved or changed since the last
    // one; without a camera the blocker stays where it was. The offset runs along world z: a
    // camera at z -10 puts the blocker at z -9.
    if (engine::Camera* camera = engine::Camera::main(); camera && boxCollider) {
        // One unit in front of the camera, so every pointer ray from it hits the blocker first.
        boxCollider->transform().SetPosition(camera->transform().position() + engine::Vector3{0, 0, 1});
    }
    if (auto* c = curtain.get_if()) c->SetColor({0, 0, 0, enableCurtain ? 0.8f : 0.f});
    if (auto* m = message.get_if()) m->text = enableCurtain ? text : "";
    if (auto* i = indicator.get_if()) i->SetActive(enableCurtain);
}

// Hiding before anything was shown still makes the instance, which starts inactive.
void IndicatorWithMessage::Hide() {
    if (!instance) Initialize();
    if (auto* self = instance.get_if()) self->gameObject().SetActive(false);
}

std::string IndicatorWithMessage::Text() {
    if (!instance) Initialize();
    auto* self = instance.get_if();
    auto* m = self ? self->message.get_if() : nullptr;
    return m ? m->text : std::string();
}

// Changes the text but not the visibility, so a text set while hidden stays unseen, and the next
// Show overwrites it.
void IndicatorWithMessage::Text(const std::string& text) {
    if (!instance) Initialize();
    auto* self = instance.get_if();
    if (auto* m = self ? self->message.get_if() : nullptr) m->text = text;
}

}  // namespace OrvModule::Core
