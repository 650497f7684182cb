/*
 * Builds and runs the coin counter: a background, an icon, a number and a plus button. The number
 * is always read from the wallet in UpdateCoin, which first takes back any coins still in flight.
 * A gain launches pooled coins towards the icon one after another, waits for the last, bounces the
 * icon, and only then repaints the number and calls back. The plus button opens the store and
 * raises an event when its callback comes.
 */
#include "metagame/Coin.h"

#include <algorithm>

#include "engine/core/BoxCollider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/core/Utf.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/render/ToolkitSprite.h"
#include "engine/toolkit/ToolkitButton.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "metagame/InventoryItem.h"
#include "metagame/MoveCoin.h"
#include "metagame/Wallet.h"
#include "modules/pool/LSPool.h"
#include "platform/Debugger.h"
#include "screenfw/director/Scene.h"
#include "screens/uikit/TextMeshEx.h"

using Larkspire::Diagnostics::Debugger;
using OrvModule::SceneDirector::Scene;

namespace {

constexpr const char* kCoinId = "coin";
constexpr const char* kSortingLayer = "UI";
// The parts stack from this value: background 40, icon and plus sign 42, number 43.
constexpr int kSortingOrder = 40;

// Where the number sits beside a shown or a hidden plus button.
constexpr engine::Vector3 kTextWithPlus{-0.14f, 0.027f, -0.1f};
constexpr engine::Vector3 kTextAlone{0.2f, 0.027f, -0.1f};

engine::ToolkitSprite* AddSprite(engine::GameObject& o, const char* name, int order) {
    auto* sprite = o.AddComponent<engine::ToolkitSprite>();
    sprite->SetSprite(name);
    sprite->sortingLayerName = kSortingLayer;
    sprite->sortingOrder = order;
    return sprite;
}

}  // namespace

std::string Coin::CountText(int count) {
    // Infinity is tested first, so the number stored for an infinite balance never appears.
    return Larkspire::InventoryItem::IsInfinite(count) ? "\u221E" : Larkspire::FormatN0(count);
}

float Coin::FontSizeFor(const std::string& text) {
    // Characters as the counter counts them: UTF-16 units.
    const auto length = static_cast<float>(engine::Utf::ToUtf16Lossy(text).size());
    // Longer numbers get smaller type to fit the counter. Five units such as "1,234" use 5.5, six
    // use 5.0, and seven such as "123,456" give 5.5 - 0.15 * 7 = 4.45.
    if (length <= 5) return 5.5f;
    if (length == 6) return 5.0f;
    return 5.5f - 0.15f * length;
}

Coin* Coin::Create(engine::Transform* parent, engine::Camera* camera) {
    MoveCoin::RegisterTemplate();
    auto root = engine::GameObject::Create("Coin", parent);
    // Kept inactive while its parts are added and wired, and switched on at the end.
    root->SetActive(false);
    auto* coin = root->AddComponent<Coin>();

    auto back = engine::GameObject::Create("bg", root.get());
    back->transform().SetLocalPosition({-0.1f, 0, 0});
    AddSprite(*back, "coin_counter_bg", kSortingOrder);
    auto icon = engine::GameObject::Create("coinIcon", root.get());
    icon->transform().SetLocalPosition({-1.f, 0, -0.1f});
    icon->transform().SetLocalScale(0.75f);
    AddSprite(*icon, "coin", kSortingOrder + 2);
    coin->coinIcon = icon;

    // The number's font sizes are line heights in the text's own units, a twentieth of the
    // counter's.
    auto text = engine::GameObject::Create("coinText", root.get());
    text->transform().SetLocalPosition(kTextWithPlus);
    // At this scale a font size of 5.5 becomes a line height of 0.275 in the counter's units.
    text->transform().SetLocalScale(0.05f);
    auto* mesh = text->AddComponent<engine::TextMesh>();
    mesh->SetColor(engine::Color::white);
    mesh->sortingLayerName = kSortingLayer;
    mesh->sortingOrder = kSortingOrder + 3;
    coin->coinText = engine::Ref<engine::TextMesh>(mesh);

    auto plus = engine::GameObject::Create("plus", root.get());
    plus->transform().SetLocalPosition({0.72f, 0, -0.1f});
    plus->transform().SetLocalScale(0.6f);
    AddSprite(*plus, "coin_plus", kSortingOrder + 2);
    plus->AddComponent<engine::BoxCollider>();
    // The click handler holds a reference, so a press after the counter is gone does nothing.
    engine::Ref<Coin> self(coin);
    coin->plusClick_ = plus->AddComponent<engine::ToolkitButton>()->ButtonPressedEvent.Subscribe(
        [self](engine::ToolkitButton&) {
            if (Coin* c = self.get_if()) c->OnClickPlus();
        });
    coin->plusButton = plus;

    coin->cam = engine::Ref<engine::Camera>(camera);
    root->SetActive(true);
    return coin;
}

void Coin::Start() {
    // Paints the balance for the first time; Create leaves the number empty.
    UpdateCoin(false);
}

void Coin::UpdateCoin(bool) {
    // 1.
    CleanBox(MoveCoin::NAME);
    // 2.-3.
    engine::TextMesh* text = coinText.get_if();
    // Without a text the flying coins have still been taken back; only the painting is skipped.
    if (!text) return;
    text->text = CountText(Larkspire::Wallet::GetItemCount(kCoinId));
    // The size is computed from the text just set, so the order of these two lines matters.
    text->fontSize = FontSizeFor(text->text);
}

void Coin::GainAnimation(engine::Vector3 targetPos, float scale, bool isDisplay,
                         std::function<void()> callback) {
    // 1.
    upTime = 0.5f;
    const engine::Camera* camera = cam.get_if();
    // Converts a screen position to a world one; without a camera the position is used as given.
    const engine::Vector3 from = camera ? camera->ScreenToWorldPoint(targetPos) : targetPos;
    // 2.-4.
    StartRoutine(CoGain(from, scale, isDisplay, std::move(callback)));
}

// The arguments are taken by value because the routine outlives the call that started it, and
// references to the caller's locals would dangle at the first wait.
engine::Routine Coin::CoGain(engine::Vector3 from, float scale, bool isDisplay,
                             std::function<void()> callback) {
    MoveCoin::RegisterTemplate();
    engine::RoutineHandle last;
    for (int k = 0; k < kFlightCoins; ++k) {
        // Looked up again on each pass, since the icon may be destroyed during the wait between
        // coins. The counter's own transform then stands in as parent and target.
        engine::GameObject* icon = coinIcon.get_if();
        engine::Transform* under = icon ? icon->transform().parent() : &transform();
        // When the pool gives no coin this one is left out, but the launch rhythm goes on.
        if (MoveCoin* flying = LSPool::GetItem<MoveCoin>(MoveCoin::NAME, under)) {
            flying->Init();
            const engine::Vector3 to = icon ? icon->transform().position() : transform().position();
            // The routine runs on the flying coin itself, so it ends with that coin. Only the
            // latest handle is kept, because the final wait is for the last coin launched.
            last = flying->StartRoutine(flying->MoveAndFadeOut(from, to, false, scale));
        }
        // There is no pause after the final coin, so the number of gaps is one less than the
        // number of coins.
        if (k + 1 < kFlightCoins) co_await engine::WaitSeconds(kCoinStagger);
    }
    // A coin taken away by UpdateCoin ends its routine too, so this wait always ends.
    if (last) {
        // Named: g++ 12 destroys a temporary awaiter's captures twice.
        auto landed = engine::WaitUntil([last] { return !last.IsRunning(); });
        co_await landed;
    }
    // 3.
    ScaleUpDown(coinIcon.get_if(), {0.1f, 0.11f, 0.1f, 0.12f}, {1.2f, 0.9f, 1.25f, 1.0f});
    co_await engine::WaitSeconds(kSettle);
    // 4.
    if (isDisplay) UpdateCoin(false);
    if (callback) callback();
}

engine::SequencePtr Coin::ScaleUpDown(engine::GameObject* obj, const std::vector<float>& durations,
                                      const std::vector<float>& scales) {
    // 1.
    Debugger::Assert(obj != nullptr, "CommonFunc.ScaleUpDown obj is null");
    Debugger::Assert(durations.size() == scales.size(), "CommonFunc.ScaleUpDown Different Parameter Lenth");
    auto seq = engine::tween::NewSequence();
    // A missing object yields an empty sequence instead of null, so the caller can still use the
    // result.
    if (!obj) return seq;
    // 2.
    engine::Transform& t = obj->transform();
    // An unfinished scale tween on this transform is completed first; otherwise it would go on
    // writing the scale after the reset below.
    engine::TweenManager::Complete(engine::TweenId(&t));
    t.SetLocalScale(1.f);
    // 3. Each step scales from 1, not from the step before; unequal lists stop at the shorter.
    const size_t steps = std::min(durations.size(), scales.size());
    for (size_t i = 0; i < steps; ++i) seq->Append(engine::tween::Scale(t, scales[i], durations[i]));
    return seq;
}

void Coin::CleanBox(const std::string& itemName) {
    // Given back earlier this frame counts as not in use: the pool would refuse it a second time.
    for (engine::GameObject* used : LSPool::GetUsingItems(itemName))
        if (const auto* r = used->GetComponent<LSRecycler>(); r && r->State == RECYCLE_STATE::OCCUPIED)
            LSPool::Abandon(used);
}

void Coin::EnablePlusButton() {
    if (engine::GameObject* plus = plusButton.get_if()) plus->SetActive(true);
    // The number shifts left, from x 0.2 to -0.14, to make room for the plus sign;
    // DisablePlusButton moves it back.
    if (engine::TextMesh* text = coinText.get_if()) text->transform().SetLocalPosition(kTextWithPlus);
}

void Coin::DisablePlusButton() {
    if (engine::GameObject* plus = plusButton.get_if()) plus->SetActive(false);
    if (engine::TextMesh* text = coinText.get_if()) text->transform().SetLocalPosition(kTextAlone);
}

void Coin::OnClickPlus() {
    engine::Ref<Coin> self(this);
    Scene::ShowPopup(STORE_POPUP, {}, [self](const engine::Value&) {
        // This only tells the listeners of the event; the number itself changes when UpdateCoin is
        // called.
        if (Coin* c = self.get_if()) c->coinUpdated.Raise();
    });
}
