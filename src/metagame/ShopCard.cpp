/*
 * Builds plain catalogue cards, writes an item's rewards into their texts and grants those rewards
 * on purchase. Build hands back raw pointers in Views; Fill and Purchase each look the item up
 * afresh by id in the Tillbox context, so both cope with a missing context or item. Purchase adds
 * to the wallet directly and reports a success by return value, event and popup.
 */
#include "metagame/ShopCard.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/Tillbox.h"
#include "metagame/Wallet.h"
#include "platform/StandIn.h"
#include "screenfw/PopupManager.h"
#include "screens/popups/AlertPopupHandler.h"

namespace ShopCard {
namespace {

constexpr float kCardWidth = 640;
constexpr float kCardHeight = 150;
// Cards are 150 tall, so a step of 170 leaves 20 between neighbours.
constexpr float kCardStep = 170;

engine::GameObject* Node(const std::string& name, engine::Transform& parent, engine::Vector2 pos,
                         engine::Vector2 size) {
    auto o = engine::GameObject::Create(name, &parent);
    auto* rect = o->AddComponent<engine::RectTransform>();
    rect->anchoredPosition = pos;
    rect->sizeDelta = size;
    return o.get();
}

engine::Text* AddText(engine::GameObject* o, float size, const char* color) {
    auto* t = o->AddComponent<engine::Text>();
    t->fontSize = size;
    t->SetColor(engine::Color::FromHex(color).value_or(engine::Color::white));
    t->alignment = engine::TextAnchor::MiddleLeft;
    // Labels ignore touches, so the "Buy" text does not get in the way of the button face beneath
    // it.
    t->raycastTarget = false;
    return t;
}

}  // namespace

Views Build(engine::Transform& parent, const std::string& name, int index) {
    Views v;
    // Down is negative: index 0 sits at y 0, index 2 at -340.
    v.card = Node(name, parent, {0, -kCardStep * static_cast<float>(index)}, {kCardWidth, kCardHeight});
    auto* bg = v.card->AddComponent<engine::Image>();
    bg->SetSprite(engine::Sprites::FindOrPlaceholder("popup_card"));
    bg->type = engine::Image::Type::Sliced;
    bg->raycastTarget = false;
    v.title = AddText(Node("Title", v.card->transform(), {-90, 30}, {420, 50}), 36, "5D4037");
    v.desc = AddText(Node("Desc", v.card->transform(), {-90, -30}, {420, 40}), 28, "8D6E63");
    engine::GameObject* buy = Node("Buy", v.card->transform(), {220, 0}, {160, 90});
    auto* face = buy->AddComponent<engine::Image>();
    face->SetSprite(engine::Sprites::FindOrPlaceholder("button"));
    face->type = engine::Image::Type::Sliced;
    face->SetColor(engine::Color::FromHex("43A047").value_or(engine::Color::white));
    v.buy = buy->AddComponent<engine::Button>();
    v.buy->targetGraphic = engine::Ref<engine::Graphic>(face);
    engine::GameObject* label = Node("Label", buy->transform(), {0, 0}, {160, 90});
    engine::Text* text = AddText(label, 36, "FFFFFF");
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->text = "Buy";
    return v;
}

// Either label may be null. The title is the id itself, and rewards of 100 coin and 2 hammer read
// "+100 coin, +2 hammer".
void Fill(const std::string& itemId, engine::Text* title, engine::Text* desc) {
    TillboxContext* context = TillboxContext::Instance();
    const Larkspire::ShopItem* item = context ? context->GetShopItemByID(itemId) : nullptr;
    if (title) title->text = item ? itemId : "Coming soon";
    if (!desc) return;
    // Emptied first because the loop appends and takes an empty text as the sign that no comma is
    // due yet.
    desc->text.clear();
    if (!item) return;
    for (const auto& reward : item->rewards)
        desc->text += (desc->text.empty() ? "" : ", ") + std::string("+") + std::to_string(reward.count) + " " +
                      reward.itemId;
}

bool Purchase(const std::string& op, const std::string& itemId, const engine::Event<>& purchased) {
    TillboxContext* context = TillboxContext::Instance();
    const Larkspire::ShopItem* item = context ? context->GetShopItemByID(itemId) : nullptr;
    // Called for a missing item too, with false as the last argument, before the early return.
    StandIn::Call(op, {itemId}, item != nullptr);
    if (!item) return false;
    // Granted and saved before the event, so listeners to purchased run after the wallet has
    // changed.
    Larkspire::Wallet::Gain(*item, "shop");
    Larkspire::Wallet::Save();
    purchased.Raise();
    PopupManager::Show(AlertPopupHandler::NAME,
                       static_cast<int>(AlertPopupHandler::POPUP_ENTER::PURCHASE_SUCCESS));
    return true;
}

}  // namespace ShopCard
