/*
 * Builds the whole tutorial object tree in code and hands its parts to a TutorialHandler.
 * Everything visible hangs under one pivot: curtain, dashed outline, hand, arrow and the text and
 * button template. The root is off while the handler's references are filled in; then the pivot is
 * switched off, the root on, and the handler reset. Last, the page and the game manager receive
 * their references to the handler.
 */
#include "screens/tutorial/TutorialView.h"

#include "board/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTemplates.h"
#include "screens/TutorialHandler.h"
#include "screens/tutorial/TutorialMask.h"
#include "specials/DashBound.h"

namespace {

// Wide enough to cover the camera's whole view at any aspect.
constexpr float kCurtainSize = 60;
// The curtain darkens what it covers to 30 % of its brightness.
constexpr float kCurtainAlpha = 0.7f;
// Hand and arrow above the curtain and the outline.
constexpr int kPointerOrder = 12;

// Leaving the play page drops the step on show, so no curtain or hand stays over the map. The
// lesson was marked as handed out when it was queued: nothing is lost.
class TutorialPageLink : public engine::Component {
  public:
    engine::Ref<TutorialHandler> tutorial;
    void OnDisable() override {
        // The handler may be gone before the page is switched off; then there is nothing to skip.
        if (TutorialHandler* t = tutorial.get_if()) t->OnClickSkip();
    }
    std::string TypeName() const override { return "TutorialPageLink"; }
};

// A sprite child scaled to one cell, under an object that keeps scale 1 for the tweens.
engine::GameObject* Pointer(const char* name, const char* sprite, engine::Transform* parent, float cell,
                            bool flipY) {
    auto holder = engine::GameObject::Create(name, parent);
    auto image = engine::GameObject::Create("Image", holder.get());
    auto* renderer = image->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Sprites::FindOrPlaceholder(sprite));
    renderer->sortingLayerName = TutorialMask::kCurtainLayer;
    renderer->sortingOrder = kPointerOrder;
    renderer->flipY = flipY;
    const engine::Vector2 size = renderer->size();
    const float longest = size.x > size.y ? size.x : size.y;
    // Scales by the longer side, so the picture keeps its proportions and fits one cell: a 2 by 1
    // sprite with cell 0.8 gets scale 0.4 and measures 0.8 by 0.4. An empty sprite keeps scale 1.
    image->transform().SetLocalScale(longest > 0 ? cell / longest : 1);
    holder->SetActive(false);
    return holder.get();
}

// Logs a missing part and returns null, so a template lacking one piece still yields a working
// view; callers must check the result.
engine::GameObject* Child(engine::GameObject* root, const char* path) {
    engine::Transform* t = root ? root->transform().Find(path) : nullptr;
    if (!t) engine::Log::Error(std::string("TutorialView : the \"TutorialUi\" template has no ") + path);
    return t ? &t->gameObject() : nullptr;
}

// Accepts a null object and one without a button, so the result of Child can be passed straight
// in.
void OnClick(engine::GameObject* object, engine::Ref<TutorialHandler> tutorial,
             void (TutorialHandler::*action)()) {
    auto* button = object ? object->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // Captures the reference, not a raw pointer, so a click that comes after the handler is gone
    // does nothing.
    button->onClick.AddListener([tutorial, action] {
        if (TutorialHandler* t = tutorial.get_if()) (t->*action)();
    });
}

}  // namespace

TutorialHandler* TutorialView::Create(GameManager& gm, engine::GameObject* page) {
    TutorialMask::RegisterTemplate();
    auto root = engine::GameObject::Create(kName);
    root->SetActive(false);
    auto* tutorial = root->AddComponent<TutorialHandler>();
    engine::Ref<TutorialHandler> self(tutorial);
    tutorial->gm = engine::Ref<GameManager>(&gm);

    auto pivot = engine::GameObject::Create("Pivot", root.get());
    tutorial->pivot = pivot->ref();
    // A board that reports no cell size yet falls back to 1, which keeps hand and arrow from being
    // scaled to nothing.
    const float cell = gm.Size() > 0 ? gm.Size() : 1;

    auto curtainObject = engine::GameObject::Create("Curtain", pivot.get());
    auto* curtain = curtainObject->AddComponent<engine::SpriteRenderer>();
    curtain->SetSprite(engine::Sprites::FindOrPlaceholder("widget_white"));
    curtain->SetColor({0, 0, 0, kCurtainAlpha});
    curtain->sortingLayerName = TutorialMask::kCurtainLayer;
    curtain->sortingOrder = TutorialMask::kCurtainOrder;
    // The curtain is drawn only where no mask lies, so each TutorialMask placed over it opens a
    // hole.
    curtain->maskInteraction = engine::SpriteMaskInteraction::VisibleOutsideMask;
    const engine::Vector2 size = curtain->size();
    // Each axis is scaled on its own to reach the full curtain size: a sprite 0.5 wide gets 60 /
    // 0.5 = 120. A side of 0 keeps scale 1 and avoids the division.
    curtainObject->transform().SetLocalScale(
        {size.x > 0 ? kCurtainSize / size.x : 1, size.y > 0 ? kCurtainSize / size.y : 1, 1});
    curtainObject->SetActive(false);
    tutorial->curtain = engine::Ref<engine::SpriteRenderer>(curtain);

    auto boundObject = engine::GameObject::Create("DashBound", pivot.get());
    auto* bound = boundObject->AddComponent<DashBound>();
    tutorial->dashBound = engine::Ref<DashBound>(bound);
    tutorial->meshRenderer = engine::Ref<engine::MeshRenderer>(bound->Renderer());
    boundObject->SetActive(false);

    tutorial->point = Pointer("Hand", "tutorial_hand", &pivot->transform(), cell, false)->ref();
    tutorial->arrow = Pointer("Arrow", "tutorial_arrow", &pivot->transform(), cell, true)->ref();

    // The template is loaded once and reused by later views.
    if (!engine::Templates::Has(kUiTemplate)) engine::UiTemplates::Load(kUiTemplate);
    engine::Ref<engine::GameObject> ui = engine::Templates::Instantiate(kUiTemplate, &pivot->transform());
    // If no instance could be made, the text, button and panel references stay as the handler had
    // them.
    if (engine::GameObject* u = ui.get_if()) {
        if (engine::GameObject* text = Child(u, "TextBox/Text"))
            tutorial->desc = engine::Ref<engine::Text>(text->GetComponent<engine::Text>());
        if (engine::GameObject* box = Child(u, "TextBox")) tutorial->textBox = box->ref();
        if (engine::GameObject* picture = Child(u, "Picture")) tutorial->imageTutorial = picture->ref();
        if (engine::GameObject* image = Child(u, "Picture/Image"))
            tutorial->imageTutorialImg = engine::Ref<engine::Image>(image->GetComponent<engine::Image>());
        engine::GameObject* next = Child(u, "Next");
        engine::GameObject* skip = Child(u, "Skip");
        tutorial->btnNext = next ? next->ref() : engine::Ref<engine::GameObject>();
        tutorial->btnSkip = skip ? skip->ref() : engine::Ref<engine::GameObject>();
        OnClick(next, self, &TutorialHandler::OnClickNext);
        OnClick(skip, self, &TutorialHandler::OnClickSkip);
        // Pairs a template path with the handler member it fills, so all three panels share one
        // loop; a further panel needs only another entry.
        struct PanelSlot {
            const char* path;
            engine::Ref<engine::GameObject> TutorialHandler::*member;
        };
        for (const PanelSlot& slot : {PanelSlot{"GlovePanel", &TutorialHandler::gloveTutorial},
                                      PanelSlot{"RocketPanel", &TutorialHandler::rocketTutorial},
                                      PanelSlot{"SkateboardPanel", &TutorialHandler::skateTutorial}}) {
            engine::GameObject* panel = Child(u, slot.path);
            if (!panel) continue;
            tutorial->*slot.member = panel->ref();
            // These steps show no next button: the panel's OK is the way on.
            OnClick(Child(panel, "OK"), self, &TutorialHandler::OnClickNext);
        }
        if (engine::GameObject* blocker = Child(u, "Blocker")) tutorial->blocker = blocker->ref();
    }
    // Goes off before the root comes on, so that nothing under it shows until a step needs it.
    pivot->SetActive(false);
    root->SetActive(true);
    tutorial->TutorialReset();

    // The page is optional; without one, no link is added and leaving the page does not skip the
    // step.
    if (page) page->AddComponent<TutorialPageLink>()->tutorial = self;
    gm.tutorialHandler = self;
    return tutorial;
}
