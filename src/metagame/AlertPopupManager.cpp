/*
 * Builds a panel parked above its parent's top edge and drops it once for each queued quest. The
 * quest on display stays at the head of the queue until its sequence ends, so a non-empty queue
 * means that a toast is running. Each ending removes the head and starts the next one. A serial
 * number ties every ending to its own toast, because a sequence reports both completion and kill
 * through the same function.
 */
#include "metagame/AlertPopupManager.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "metagame/MiniPopup.h"
#include "modules/sound/LSSoundHelper.h"

namespace {
// Over the play page and its popups: a toast drops during play.
constexpr int kToastOrder = 90;
}  // namespace

AlertPopupManager* AlertPopupManager::Create(engine::Transform& parent) {
    auto o = engine::GameObject::Create("AlertPopupManager", &parent.gameObject());
    auto* rect = o->AddComponent<engine::RectTransform>();
    // Stretched along the parent's top edge with no height, so the panel's y values are offsets
    // from that edge: 100 is above it, -100 below.
    rect->anchorMin = {0, 1};
    rect->anchorMax = {1, 1};
    rect->pivot = {0.5f, 1};
    rect->sizeDelta = {0, 0};
    auto* canvas = o->AddComponent<engine::Canvas>();
    canvas->overrideSorting = true;
    canvas->sortingOrder = kToastOrder;
    auto* manager = o->AddComponent<AlertPopupManager>();

    auto panel = engine::GameObject::Create("MiniPopup", o.get());
    auto* panelRect = panel->AddComponent<engine::RectTransform>();
    panelRect->sizeDelta = {560, 130};
    auto* bg = panel->AddComponent<engine::Image>();
    bg->SetSprite(engine::Sprites::FindOrPlaceholder("popup_card"));
    bg->type = engine::Image::Type::Sliced;
    bg->SetColor(engine::Color::FromHex("FFF8E1").value_or(engine::Color::white));
    // Neither the panel nor its icon and text catch touches, so input beneath a toast still gets
    // through.
    bg->raycastTarget = false;
    auto* mini = panel->AddComponent<MiniPopup>();
    auto iconObject = engine::GameObject::Create("Icon", panel.get());
    iconObject->AddComponent<engine::RectTransform>()->anchoredPosition = {-200, 0};
    iconObject->GetComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    auto* icon = iconObject->AddComponent<engine::Image>();
    icon->preserveAspect = true;
    icon->raycastTarget = false;
    mini->icon = engine::Ref<engine::Image>(icon);
    auto descObject = engine::GameObject::Create("Desc", panel.get());
    descObject->AddComponent<engine::RectTransform>()->anchoredPosition = {60, 0};
    descObject->GetComponent<engine::RectTransform>()->sizeDelta = {400, 100};
    auto* desc = descObject->AddComponent<engine::Text>();
    desc->fontSize = 36;
    desc->SetColor(engine::Color::FromHex("5D4037").value_or(engine::Color::black));
    desc->alignment = engine::TextAnchor::MiddleCenter;
    desc->raycastTarget = false;
    mini->desc = engine::Ref<engine::Text>(desc);
    panelRect->anchoredPosition = {0, kParkedY};
    // Hidden until the first toast; ShowHead activates it.
    panel->SetActive(false);
    manager->miniPopup = engine::Ref<MiniPopup>(mini);
    return manager;
}

void AlertPopupManager::EnqueuePopup(const QuestInfo& questInfo) {
    alertQueue.push_back(questInfo);
    // A size of 1 means the queue was empty and nothing is running. A quest added during a toast
    // only waits, since OnToastEnd will reach it.
    if (alertQueue.size() == 1) ShowHead();
}

void AlertPopupManager::ShowHead() {
    // A toast with no panel left to show it ends at once, so the queue never stalls.
    while (!alertQueue.empty() && !miniPopup) alertQueue.pop_front();
    if (alertQueue.empty()) return;
    MiniPopup* mini = miniPopup.get_if();
    OrvModule::LSSound::LSSoundHelper::Play("popup_in");
    mini->gameObject().SetActive(true);
    mini->SetData(alertQueue.front());
    // A UI object's local y is its anchored y: the layout pass places the transform from it.
    auto* rect = mini->gameObject().GetComponent<engine::RectTransform>();
    const float x = rect->anchoredPosition.x;
    // The first toast takes serial 1. When it completes, OnToastEnd raises the serial to 2, so a
    // kill callback still carrying 1 is ignored. Without this check it would remove a second quest
    // that was never shown.
    const uint64_t serial = ++toastSerial;
    engine::Ref<AlertPopupManager> self(this);
    auto end = [self, serial] {
        if (AlertPopupManager* m = self.get_if(); m && m->toastSerial == serial) m->OnToastEnd();
    };
    engine::tween::NewSequence()
        ->Append(engine::tween::AnchorPos(*rect, {x, kShownY}, 1))
        ->AppendInterval(1)
        ->Append(engine::tween::AnchorPos(*rect, {x, kParkedY}, 1))
        ->OnComplete(end)
        ->OnKill(end);
}

void AlertPopupManager::OnToastEnd() {
    ++toastSerial;  // the sequence's other ending, if any, is now stale
    // The head is removed only now, after its toast, which keeps EnqueuePopup from starting a
    // second sequence over the first.
    if (!alertQueue.empty()) alertQueue.pop_front();
    if (!alertQueue.empty()) ShowHead();
}

void AlertPopupManager::Update() {
    if (!alertQueue.empty() && !miniPopup) {
        // Makes any late ending of the lost panel's toast stale before the queue is emptied.
        ++toastSerial;
        alertQueue.clear();
    }
}
