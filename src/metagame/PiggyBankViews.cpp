/*
 * Builds the bank's widget and its popup from code and hands the made parts to PiggyBankItem and
 * PiggyBankPopupHandler through their view references. Both use MakeBar for the filled bar. What
 * is built here is only the resting state: bars start empty and the counts at "0", and the item's
 * SetStatus or the popup's OnWillEnter puts the bank's values in later.
 */
#include "metagame/PiggyBankViews.h"

#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/CoinInfo.h"
#include "metagame/PiggyBankItem.h"
#include "metagame/PiggyBankManager.h"
#include "metagame/PiggyBankPopupHandler.h"
#include "screens/popups/PopupAnimation.h"
#include "screens/popups/PopupViewKit.h"

using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Text;
using engine::Vector2;

using namespace PopupViewKit;

namespace {

constexpr Vector2 kCard = {640, 820};

// A bar of the bank's fill: the back, the filled front and the text over both.
std::pair<Image*, Text*> MakeBar(GameObject* parent, Vector2 pos, Vector2 size, float fontSize) {
    // The fill is 8 units smaller than the back in both directions, which leaves a 4 unit rim
    // around it. Neither image takes touches.
    GameObject* bar = Node("Bar", parent, pos, size);
    AddImage(bar, "piggybank_bar_back", "FFFFFF", true)->raycastTarget = false;
    Image* fill = AddImage(Node("Fill", bar, {0, 0}, {size.x - 8, size.y - 8}), "piggybank_bar");
    fill->type = Image::Type::Filled;
    fill->fillAmount = 0;
    fill->raycastTarget = false;
    Text* text = Label("Label", bar, {0, 0}, size, "", fontSize, "FFFFFF");
    return {fill, text};
}

}  // namespace

PiggyBankItem* PiggyBankViews::DressWidget(GameObject& widget) {
    // The rect is used unchecked, so the widget must already have one; the coin and the bar are
    // placed from its size.
    const Vector2 size = widget.GetComponent<engine::RectTransform>()->sizeDelta;
    // The coin that drops into the slot while "coinGet" plays.
    GameObject* coin = Node("Coin", &widget, {0, size.y * 0.5f + 20}, {40, 40});
    AddImage(coin, "coin")->raycastTarget = false;
    // Hidden at rest, so that the coin is not seen before the animation needs it.
    coin->SetActive(false);
    // The bar hangs below the widget: with a height of 100 its centre is at -68 and its top at
    // -53, 3 units under the widget's lower edge.
    auto [fill, text] = MakeBar(&widget, {0, -size.y * 0.5f - 18}, {size.x + 20, 30}, 22);
    widget.AddComponent<engine::Animator>()->SetController("PiggyBank");
    auto* item = widget.AddComponent<PiggyBankItem>();
    item->progress = Ref<Image>(fill);
    item->progressText = Ref<Text>(text);
    // The bounce scales the whole widget, so the bar and the label move with the pig picture.
    item->targetTr = Ref<GameObject>(&widget);
    item->coinDestTr = Ref<GameObject>(&widget);
    return item;
}

PiggyBankPopupHandler* PiggyBankViews::BuildPopup(engine::Transform& parent) {
    PiggyBankPopupHandler* h = nullptr;
    // MakeShell gives back the handler through h, so it has to come before the references and
    // button callbacks below, which use h unchecked.
    Shell shell = MakeShell(parent, PiggyBankPopupHandler::NAME, kCard, "PIGGY BANK", &h, "FCE4EC", "D81B60");
    GameObject* card = shell.card;
    GameObject* root = shell.root;

    // The popup's own coin counter, in the card's top left corner.
    GameObject* coins = Node("Coins", card, {-180, 300}, {220, 70});
    AddImage(coins, "map_bar", "3E2723", true);
    GameObject* coinIcon = Node("Coin", coins, {-75, 0}, {56, 56});
    AddImage(coinIcon, "coin");
    auto* info = coins->AddComponent<CoinInfo>();
    info->coinCount = Ref<Text>(Label("Amount", coins, {25, 0}, {140, 56}, "0", 34, "FFFFFF"));
    info->bg = Ref<GameObject>(coins);
    info->coinIcon = Ref<GameObject>(coinIcon);
    info->coinPosition = Ref<GameObject>(coinIcon);
    // The handler refreshes this counter on entry and sends the flying coins to it after a
    // purchase.
    h->coinInfo = Ref<CoinInfo>(info);

    // The pig with the banked coins on its belly; the flight starts from it.
    for (float x : {-95.f, 95.f})
        AddImage(Node(x < 0 ? "EarL" : "EarR", card, {x, 215}, {80, 80}), "piggybank_ear")->raycastTarget =
            false;
    GameObject* pig = Node("Pig", card, {0, 110}, {300, 220});
    AddImage(pig, "piggybank_big")->raycastTarget = false;
    h->fromCoinTr = Ref<GameObject>(pig);
    AddImage(Node("Snout", pig, {0, 30}, {110, 70}), "piggybank_snout")->raycastTarget = false;
    GameObject* banked = Node("Banked", pig, {0, -55}, {200, 64});
    AddImage(Node("Coin", banked, {-60, 0}, {50, 50}), "coin")->raycastTarget = false;
    Text* count = Label("Count", banked, {30, 0}, {120, 60}, "0", 44, "880E4F");
    // The label's box begins at 30 - 60 = -30 and the coin picture ends at -60 + 25 = -35, so left
    // alignment keeps the number 5 units from the coin however many digits it has.
    count->alignment = engine::TextAnchor::MiddleLeft;
    h->piggybankCoinCount = Ref<Text>(count);

    auto [fill, marks] = MakeBar(card, {0, -50}, {480, 44}, 26);
    // Fixed text, "600 to break" and "900 full"; the handler updates the fill and the count on the
    // pig, not this label.
    marks->text = std::to_string(PiggyBankManager::MIN_COUNT) + " to break  \u2022  " +
                  std::to_string(PiggyBankManager::FULL_COUNT) + " full";
    h->progress = Ref<Image>(fill);
    Label("Desc", card, {0, -125}, {560, 80},
          "Clear levels with stars to fill the bank, then break it for every coin inside!", 26, "5D4037");

    GameObject* buy = MakeButton("Purchase", card, {0, -260}, {340, 120}, "", "43A047",
                                 Call(h, &PiggyBankPopupHandler::OnClickPurchase));
    // The price is the button's own caption, created empty and written in OnWillEnter. The lookup
    // is unchecked, so the button's text object has to keep the name "Label".
    h->price = Ref<Text>(buy->transform().Find("Label")->gameObject().GetComponent<Text>());
    MakeButton("Close", card, {290, kCard.y * 0.5f - 30}, {84, 84}, "X", "E53935",
               Call(h, &PiggyBankPopupHandler::OnClickClose));
    // Coins flying to the counter pass over the whole card. The holder has no rect of its own, so
    // the layout pass leaves the flying coins where their tweens put them.
    info->coinContainer = Ref<GameObject>(GameObject::Create("FlyingCoins", root).get());

    return h;
}
