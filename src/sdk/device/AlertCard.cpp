/*
 * Builds a modal alert out of engine UI objects and delivers its answer once. Show cancels any
 * open card, creates the root, canvas, curtain, panel and buttons, then adds the input blocker and
 * records the card as open. Clicks and keys reach Press or Cancel, and both end in Close, which
 * takes the card down before it calls the answer.
 */
#include "sdk/device/AlertCard.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/InputBlocker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "sdk/CardText.h"

namespace sdk {
namespace {

engine::Button* AddButton(engine::GameObject& parent, const char* name, const std::string& label,
                          engine::Vector2 position, engine::Color color) {
    auto object = engine::GameObject::Create(name, &parent.transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = {220, 80};
    object->AddComponent<engine::Image>()->SetColor(color);
    auto* button = object->AddComponent<engine::Button>();
    AddCardText(*object, "Label", label, 30, {0, 0}, {210, 70}, engine::Color::white);
    return button;
}

}  // namespace

AlertCard* AlertCard::Current() {
    return open_.get_if();
}

bool AlertCard::IsOpen() {
    return Current() != nullptr;
}

void AlertCard::Show(const std::string& title, const std::string& message, const std::string& positiveButton,
                     const std::string& negativeButton, Answer answer) {
    // Runs the earlier card's answer before the new card is built, so that caller hears its cancel
    // first.
    if (AlertCard* earlier = Current()) earlier->Cancel();
    if (!engine::Engine::Exists()) {
        engine::Log::Warning("SystemAlert: no engine runs, the alert is cancelled");
        // Without an engine there is nothing to show, so the caller gets its cancel before Show
        // returns and is not left waiting.
        if (answer) answer(std::nullopt);
        return;
    }
    auto root = engine::GameObject::Create(kName);
    engine::Engine::Get().DontDestroyOnLoad(root.get());
    auto* card = root->AddComponent<AlertCard>();
    card->title_ = title;
    card->message_ = message;
    card->positive_ = positiveButton;
    card->negative_ = negativeButton;
    card->answer_ = std::move(answer);

    auto canvasObject = engine::GameObject::Create("Canvas", &root->transform());
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    canvasObject->AddComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};

    auto curtain = engine::GameObject::Create("Curtain", &canvasObject->transform());
    curtain->AddComponent<engine::RectTransform>()->Stretch();
    curtain->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});

    auto panel = engine::GameObject::Create("Panel", &canvasObject->transform());
    panel->AddComponent<engine::RectTransform>()->sizeDelta = {600, 380};
    panel->AddComponent<engine::Image>()->SetColor({0.96f, 0.96f, 0.96f, 1});
    AddCardText(*panel, "Title", title, 36, {0, 130}, {560, 60}, {0.1f, 0.1f, 0.1f, 1});
    AddCardText(*panel, "Message", message, 28, {0, 30}, {560, 130}, {0.2f, 0.2f, 0.2f, 1});

    // Buttons sit on the card's root path ("SystemAlert/Positive") for scripts.
    const bool two = !negativeButton.empty();
    // The handlers hold a Ref and look the card up at each event, so one that fires after the card
    // is gone does nothing.
    engine::Ref<AlertCard> self(card);
    auto* positive =
        AddButton(*panel, "Positive", positiveButton, {two ? 130.f : 0.f, -120}, {0.16f, 0.5f, 0.85f, 1});
    positive->onClick.AddListener([self] {
        if (auto* c = self.get_if()) c->Press(true);
    });
    if (two) {
        auto* negative =
            AddButton(*panel, "Negative", negativeButton, {-130, -120}, {0.55f, 0.55f, 0.55f, 1});
        negative->onClick.AddListener([self] {
            if (auto* c = self.get_if()) c->Press(false);
        });
    }

    // Added last: the card's UI exists when the blocker starts to let the pointer through to it.
    auto* blocker = root->AddComponent<engine::InputBlocker>();
    blocker->modal = true;
    blocker->priority = kBlockerPriority;
    // Acts on release, not on press. Other keys are ignored here.
    blocker->onKeyUp = [self](const std::string& key) {
        auto* c = self.get_if();
        if (!c) return;
        if (key == "Return" || key == "KeypadEnter")
            c->Press(true);
        else if (key == "Escape" || key == "Backspace")
            c->Cancel();
    };
    open_ = self;
}

void AlertCard::Press(bool positive) {
    // The label is copied into a temporary optional for the call, so it does not depend on the
    // card's own strings while the card is destroyed.
    Close(positive ? positive_ : negative_);
}

void AlertCard::Cancel() {
    Close(std::nullopt);
}

void AlertCard::Close(const std::optional<std::string>& label) {
    if (open_.get_if() == this) open_ = nullptr;
    // The answer is moved out and cleared first, so a second Press or Cancel finds none and the
    // callback runs once. It is called last, with open_ already empty, so it may call Show for a
    // new alert without cancelling this one again.
    Answer answer = std::move(answer_);
    answer_ = nullptr;
    gameObject().SetActive(false);
    engine::GameObject::Destroy(&gameObject());
    if (answer) answer(label);
}

}  // namespace sdk
