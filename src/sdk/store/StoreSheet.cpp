/*
 * Builds a payment sheet from engine objects in code and turns a button press, a key or a direct
 * call into one answer. Show creates the object tree, keeps the answer on the component and
 * publishes the sheet in open_; Press withdraws it from there, removes the tree and then runs the
 * answer. The button and key handlers hold a Ref and test it, so an event that arrives after the
 * sheet is gone does nothing.
 */
#include "sdk/store/StoreSheet.h"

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

// The name serves as both object name and label. The two buttons are 240 wide and sit at x = 140
// and -140, which leaves 280 - 240 = 40 units between them.
engine::Button* AddButton(engine::GameObject& parent, const char* name, engine::Vector2 position,
                          engine::Color color) {
    auto object = engine::GameObject::Create(name, &parent.transform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = position;
    rect->sizeDelta = {240, 84};
    object->AddComponent<engine::Image>()->SetColor(color);
    auto* button = object->AddComponent<engine::Button>();
    AddCardText(*object, "Label", name, 32, {0, 0}, {230, 74}, engine::Color::white);
    return button;
}

}  // namespace

StoreSheet* StoreSheet::Current() {
    return open_.get_if();
}

bool StoreSheet::IsOpen() {
    return Current() != nullptr;
}

void StoreSheet::Show(const std::string& name, const std::string& priceText, Answer answer) {
    // One sheet at a time: an open one is answered as cancelled first, so its caller still hears
    // back. That answer runs inside this call, before the new sheet exists.
    if (StoreSheet* earlier = Current()) earlier->Press(false);
    if (!engine::Engine::Exists()) {
        engine::Log::Warning("StoreSheet: no engine runs, the purchase is cancelled");
        if (answer) answer(false);
        return;
    }
    auto root = engine::GameObject::Create(kName);
    // The sheet has to survive a scene change, or the waiting answer would be lost with it.
    engine::Engine::Get().DontDestroyOnLoad(root.get());
    auto* sheet = root->AddComponent<StoreSheet>();
    sheet->name_ = name;
    sheet->priceText_ = priceText;
    sheet->answer_ = std::move(answer);

    auto canvasObject = engine::GameObject::Create("Canvas", &root->transform());
    auto* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::RenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kSortingOrder;
    canvasObject->AddComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};

    auto curtain = engine::GameObject::Create("Curtain", &canvasObject->transform());
    curtain->AddComponent<engine::RectTransform>()->Stretch();
    curtain->AddComponent<engine::Image>()->SetColor({0, 0, 0, 0.6f});

    // A sheet rising from the bottom edge, as a phone's store shows its payment sheet.
    auto panel = engine::GameObject::Create("Panel", &canvasObject->transform());
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    // Both anchors lie on the bottom edge and span its width, so a width of 0 means the full width
    // and 460 is the height above that edge.
    panelRect->anchorMin = {0, 0};
    panelRect->anchorMax = {1, 0};
    panelRect->pivot = {0.5f, 0};
    panelRect->sizeDelta = {0, 460};
    panel->AddComponent<engine::Image>()->SetColor({0.97f, 0.97f, 0.97f, 1});
    AddCardText(*panel, "Store", "Simulated store", 26, {0, 190}, {640, 40}, {0.45f, 0.45f, 0.45f, 1});
    AddCardText(*panel, "Name", name, 40, {0, 120}, {640, 70}, {0.1f, 0.1f, 0.1f, 1});
    AddCardText(*panel, "Price", priceText, 52, {0, 30}, {640, 80}, {0.1f, 0.35f, 0.15f, 1});

    engine::Ref<StoreSheet> self(sheet);
    auto* buy = AddButton(*panel, "Buy", {140, -110}, {0.16f, 0.55f, 0.25f, 1});
    buy->onClick.AddListener([self] {
        if (auto* s = self.get_if()) s->Press(true);
    });
    auto* cancel = AddButton(*panel, "Cancel", {-140, -110}, {0.55f, 0.55f, 0.55f, 1});
    cancel->onClick.AddListener([self] {
        if (auto* s = self.get_if()) s->Press(false);
    });

    // Added last: the sheet's UI exists when the blocker starts to let the pointer through to it.
    auto* blocker = root->AddComponent<engine::InputBlocker>();
    blocker->modal = true;
    blocker->priority = kBlockerPriority;
    blocker->onKeyUp = [self](const std::string& key) {
        auto* s = self.get_if();
        if (!s) return;
        if (key == "Return" || key == "KeypadEnter")
            s->Press(true);
        else if (key == "Escape" || key == "Backspace")
            s->Press(false);
    };
    open_ = self;
}

void StoreSheet::Press(bool buy) {
    if (open_.get_if() == this) open_ = nullptr;
    // The answer is moved out because the object that holds it is being destroyed. It runs last,
    // when open_ no longer names this sheet, so it may itself call Show.
    Answer answer = std::move(answer_);
    // A moved-from std::function has no specified content; clearing it makes a second Press find
    // no answer to run.
    answer_ = nullptr;
    gameObject().SetActive(false);
    engine::GameObject::Destroy(&gameObject());
    if (answer) answer(buy);
}

}  // namespace sdk
