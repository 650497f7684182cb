/*
 * Builds and runs a full-screen ad card from engine UI objects. Open creates the object tree,
 * wires buttons and keys to Skip, Close and Visit, and records the card as the current one. Update
 * then compares the unscaled clock with a fixed end time, and on reaching it swaps the buttons and
 * reports the reward. Skip and Close both end in Finish, which runs once and calls the close
 * handler last.
 */
#include "sdk/ads/AdCard.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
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

// A plain coloured rectangle that takes no pointer hits; the poster is put together from these.
engine::GameObject* AddBox(engine::GameObject& parent, const char* name, engine::Vector2 position,
                           engine::Vector2 size, engine::Color color) {
    auto object = engine::GameObject::Create(name, &parent.transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    image->raycastTarget = false;
    return object.get();
}

engine::GameObject* AddButton(engine::GameObject& parent, const char* name, const std::string& label,
                              engine::Vector2 position, engine::Vector2 size, engine::Color color,
                              std::function<void()> onClick) {
    auto object = engine::GameObject::Create(name, &parent.transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    // Unlike AddBox, the image keeps its raycastTarget default, as it is the surface the pointer
    // has to hit.
    object->AddComponent<engine::Image>()->SetColor(color);
    object->AddComponent<engine::Button>()->onClick.AddListener(std::move(onClick));
    // The label's box is 10 units smaller each way than the button: 290 by 86 inside a 300 by 96
    // button.
    AddCardText(*object, "Label", label, 34, {0, 0}, {size.x - 10, size.y - 10}, engine::Color::white);
    return object.get();
}

}  // namespace

AdCard* AdCard::Current() {
    return open_.get_if();
}

engine::Ref<AdCard> AdCard::Open(AdFormat format, const std::string& unit, double countdownSeconds,
                                 Handlers handlers) {
    if (!engine::Engine::Exists()) {
        engine::Log::Warning("AdCard: no engine runs, the ad is not shown");
        return nullptr;
    }
    auto root = engine::GameObject::Create(kName);
    // The card has to outlive a scene change that happens while the ad is open; otherwise it would
    // vanish without running its close handler.
    engine::Engine::Get().DontDestroyOnLoad(root.get());
    auto* card = root->AddComponent<AdCard>();
    card->format_ = format;
    // An end time is stored rather than a remaining time, so nothing has to be counted down per
    // frame, and a game paused through its time scale doesn't hold the ad up.
    card->endsAt_ = engine::Time::unscaledTime() + countdownSeconds;
    card->handlers_ = std::move(handlers);
    const bool rewarded = format == AdFormat::Rewarded;

    auto canvasObject = engine::GameObject::Create("Canvas", &root->transform());
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    canvasObject->AddComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};

    auto curtain = engine::GameObject::Create("Curtain", &canvasObject->transform());
    curtain->AddComponent<engine::RectTransform>()->Stretch();
    curtain->AddComponent<engine::Image>()->SetColor({0.08f, 0.09f, 0.12f, 1});

    auto& panel = *canvasObject;
    AddCardText(panel, "Title", "Advertisement", 44, {0, 500}, {680, 70}, {0.9f, 0.9f, 0.92f, 1});
    // The placeholder picture: a framed poster with the unit's name.
    const engine::Color accent =
        rewarded ? engine::Color{0.95f, 0.62f, 0.12f, 1} : engine::Color{0.2f, 0.6f, 0.9f, 1};
    auto* frame = AddBox(panel, "Picture", {0, 90}, {580, 640}, {0.85f, 0.86f, 0.9f, 1});
    AddBox(*frame, "Sky", {0, 70}, {540, 460}, accent);
    AddBox(*frame, "Sun", {150, 190}, {110, 110}, {1, 0.95f, 0.6f, 1});
    AddBox(*frame, "Hill", {-90, -60}, {300, 200}, {0.25f, 0.55f, 0.3f, 1});
    AddBox(*frame, "Peak", {110, -40}, {240, 240}, {0.2f, 0.45f, 0.25f, 1});
    AddCardText(*frame, "Product", rewarded ? "Watch to earn a reward" : "Sponsored", 36, {0, -220},
                {540, 56}, {0.15f, 0.15f, 0.18f, 1});
    AddCardText(*frame, "Unit", unit, 26, {0, -275}, {540, 40}, {0.35f, 0.35f, 0.4f, 1});

    card->countdown_ = AddCardText(panel, "Countdown", "", 40, {0, -310}, {680, 60}, {1, 1, 1, 1});
    // The button and key callbacks capture this Ref, not the raw pointer, and do nothing once the
    // card is gone.
    engine::Ref<AdCard> self(card);
    if (rewarded) {
        card->skip_ =
            AddButton(panel, "SkipButton", "Skip", {0, -450}, {300, 96}, {0.45f, 0.45f, 0.5f, 1}, [self] {
                if (auto* c = self.get_if()) c->Skip();
            });
    } else {
        AddButton(panel, "VisitButton", "Visit", {0, -450}, {300, 96}, {0.16f, 0.62f, 0.3f, 1}, [self] {
            if (auto* c = self.get_if()) c->Visit();
        });
    }
    // A rewarded card puts Close exactly where Skip was, which works because Update hides one as
    // it shows the other. On an interstitial the Visit button holds that place throughout, so
    // Close goes elsewhere and is smaller.
    card->close_ = AddButton(
        panel, "CloseButton", "Close", rewarded ? engine::Vector2{0, -450} : engine::Vector2{270, 585},
        rewarded ? engine::Vector2{300, 96} : engine::Vector2{160, 72}, {0.16f, 0.5f, 0.85f, 1}, [self] {
            if (auto* c = self.get_if()) c->Close();
        });
    card->close_->SetActive(false);
    // With a countdown of 0 this call already ends it: Close becomes active, and a rewarded card
    // runs countdownEnd before Open has returned.
    card->Update();  // the countdown's first text

    // Added last: the card's UI exists when the blocker starts to let the pointer through to it.
    auto* blocker = root->AddComponent<engine::InputBlocker>();
    blocker->modal = true;
    blocker->priority = kBlockerPriority;
    // Keys follow the buttons' rules: the closing keys work only once done_ is set, when the Close
    // button is shown too. Before that, Escape or Backspace skips a rewarded ad and does nothing
    // on an interstitial.
    blocker->onKeyUp = [self](const std::string& key) {
        auto* c = self.get_if();
        if (!c) return;
        if (key == "Return" || key == "KeypadEnter") {
            if (c->done_) c->Close();
        } else if (key == "Escape" || key == "Backspace") {
            if (c->format_ == AdFormat::Rewarded && !c->done_)
                c->Skip();
            else if (c->done_)
                c->Close();
        }
    };
    open_ = self;
    return self;
}

// Returns a reference, so a card whose text object is gone answers with a static empty string
// rather than a temporary.
const std::string& AdCard::CountdownText() const {
    static const std::string none;
    auto* text = countdown_.get_if();
    return text ? text->text : none;
}

void AdCard::Update() {
    if (closed_) return;
    const double left = endsAt_ - engine::Time::unscaledTime();
    const bool rewarded = format_ == AdFormat::Rewarded;
    // The small tolerance absorbs rounding in the clock subtraction. done_ is set before the
    // handler runs and is never cleared, so the reward is reported at most once per card.
    if (!done_ && left <= 1e-6) {
        done_ = true;
        if (auto* skip = skip_.get_if()) skip->SetActive(false);
        if (auto* close = close_.get_if()) close->SetActive(true);
        if (rewarded && handlers_.countdownEnd) handlers_.countdownEnd();
    }
    if (auto* text = countdown_.get_if()) {
        if (done_)
            text->text = rewarded ? "Reward earned" : "";
        else
            text->text = std::string(rewarded ? "Reward in " : "Close in ") +
                         std::to_string(static_cast<int>(std::ceil(left - 1e-6)));
    }
}

void AdCard::Skip() {
    // Once the countdown has ended a skip is ignored, and the earned reward card has to be left
    // through Close.
    if (!done_) Finish();
}

void AdCard::Close() {
    // Doesn't test done_ itself: the key handler does so before calling, and the button is
    // inactive until then. A direct call during the countdown closes the card without
    // countdownEnd.
    Finish();
}

void AdCard::Visit() {
    // Leaves the card open, so the countdown goes on and visit may be called more than once.
    if (!closed_ && handlers_.visit) handlers_.visit();
}

// Ends the card in a fixed order: mark it closed, give up the current-card slot, drop the
// handlers, hide and destroy the object, then tell the owner.
void AdCard::Finish() {
    if (closed_) return;
    closed_ = true;
    // Cleared only if it still points here, so an older card that closes can't wipe the entry of
    // one opened after it.
    if (open_.get_if() == this) open_ = nullptr;
    // Moved out first because the next line empties handlers_, which also releases whatever the
    // other callbacks captured.
    auto close = std::move(handlers_.close);
    handlers_ = {};
    // Hides the card at once, since the destroy takes effect only at the end of the frame.
    gameObject().SetActive(false);
    engine::GameObject::Destroy(&gameObject());
    // Runs last, when Current() no longer returns this card, so the handler may open another one.
    if (close) close();
}

}  // namespace sdk
