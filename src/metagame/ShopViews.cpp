/*
 * Lays out the shop and bundle popups and the cards, then wires the handlers to what was built.
 * RewardSlots decides which rewards a card has room for, while the cards write their own counts
 * and prices from the catalogue when they wake. That split rests on object names: a slot must be
 * named as ShopItem and ShopBundleItem look it up. Each card is built inactive, given its id and
 * click handler, and only then activated.
 */
#include "metagame/ShopViews.h"

#include <functional>
#include <map>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "metagame/BundleItemPopupHandler.h"
#include "metagame/ShopBundleItem.h"
#include "metagame/ShopItem.h"
#include "metagame/ShopPopupHandler.h"
#include "screens/popups/PopupAnimation.h"
#include "screens/popups/PopupViewKit.h"

namespace ShopViews {
using namespace PopupViewKit;

namespace {

using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Text;
using engine::Vector2;

// The picture of a reward a card shows; an unknown item draws the placeholder of its own id.
std::string RewardIcon(const std::string& itemId) {
    static const std::map<std::string, std::string> icons = {
        {"coin", "coin"},
        {"booster_rainbow", "icon_booster_rainbow"},
        {"booster_line", "icon_booster_line"},
        {"booster_bomb", "icon_booster_bomb"},
        {"hammer", "obj_hammer"},
        {"swipe", "obj_magicglove"},
        {"horizontal", "obj_skateboard"},
        {"vertical", "obj_rocket"},
        {"hearttime", "heart_infinite"},
    };
    const auto found = icons.find(itemId);
    return found != icons.end() ? found->second : itemId;
}

// One reward: its picture and the count text "count" under an object named by the reward's id.
void RewardSlot(GameObject* parent, const std::string& itemId, Vector2 pos, float size) {
    // The 30 extra units make room for the count: at size 54 the slot is 84 tall, the picture sits
    // 14 above the centre and the count 27 below it. The slot's name and "count" form the path
    // that ShopBundleItem::Init writes to.
    GameObject* slot = Node(itemId, parent, pos, {size, size + 30});
    AddDecor(Node("icon", slot, {0, 14}, {size, size}), RewardIcon(itemId))->preserveAspect = true;
    Label("count", slot, {0, -size * 0.5f}, {size + 30, 34}, "", 28, "3E2723");
}

// The buy button, its price in "BtnBuy/text"; the card hooks its click once the card exists.
engine::Button* BuyButton(GameObject* card, Vector2 pos) {
    // No click handler goes in here, as the card component it would call is added later. The label
    // is named "text" to give the path "BtnBuy/text", where both kinds of card write the price.
    return MakeButton("BtnBuy", card, pos, {170, 80}, "", "43A047", nullptr, "text")
        ->GetComponent<engine::Button>();
}

}  // namespace

const std::vector<std::string>& RewardSlots(const std::string& id) {
    static const std::map<std::string, std::vector<std::string>> slots = {
        {"starter", {"coin", "booster_rainbow", "booster_line", "booster_bomb", "hammer", "hearttime"}},
        {"bundle_1", {"coin", "booster_rainbow", "booster_line", "booster_bomb", "hearttime"}},
        {"bundle_2", {"coin", "hammer", "swipe", "horizontal", "vertical", "hearttime"}},
    };
    // Static because the function returns a reference; "coin_pack_1" is not in the table and gets
    // this list.
    static const std::vector<std::string> coins = {"coin"};
    const auto found = slots.find(id);
    return found != slots.end() ? found->second : coins;
}

ShopItem* ItemCard(GameObject* parent, const std::string& id, const std::vector<std::string>& rewards,
                   Vector2 pos) {
    GameObject* card = Node(id, parent, pos, {kCardWidth, kItemCardHeight});
    card->SetActive(false);  // wakes (and fills itself) once it has its id
    AddDecor(card, "popup_card", "FFE0B2", true);
    // The first picture is centred at -310 + 70 = -240 and its count at -110; a second picture
    // would stand 260 further right, at 20.
    float x = -kCardWidth * 0.5f + 70;
    for (const std::string& reward : rewards) {
        // Picture and count are direct children of the card, "coinicon" and "coincount", since
        // ShopItem::Init looks for the id + "count" without a slash.
        AddDecor(Node(reward + "icon", card, {x, 0}, {80, 80}), RewardIcon(reward))->preserveAspect = true;
        Label(reward + "count", card, {x + 130, 0}, {160, 70}, "", 44, "5D4037",
              engine::TextAnchor::MiddleLeft);
        x += 260;
    }
    engine::Button* buy = BuyButton(card, {kCardWidth * 0.5f - 110, 0});
    auto* item = card->AddComponent<ShopItem>();
    item->id = id;
    buy->onClick.AddListener(Call(item, &ShopItem::OnClick));
    // Comes last because waking runs Init: an empty id would find no entry, and slots made later
    // would stay blank.
    card->SetActive(true);
    return item;
}

ShopBundleItem* BundleCard(GameObject* parent, const std::string& id, const std::vector<std::string>& rewards,
                           Vector2 pos) {
    GameObject* card = Node(id, parent, pos, {kCardWidth, kBundleCardHeight});
    card->SetActive(false);  // wakes (and fills itself) once it has its id and picture
    AddDecor(card, "popup_card", "B3E5FC", true);
    Label("name", card, {-60, kBundleCardHeight * 0.5f - 35}, {340, 50}, "", 34, "01579B",
          engine::TextAnchor::MiddleLeft);
    Image* icon =
        AddDecor(Node("icon", card, {-kCardWidth * 0.5f + 80, -15}, {130, 130}), "img_bundle_" + id);
    icon->preserveAspect = true;
    // The rewards in a row right of the picture, under the name and the buy button; "hearttime"
    // stands among them.
    const float step = 72;
    // The row starts at -310 + 190 = -120, clear of the bundle picture, whose right edge is at
    // -165. A sixth reward stands at 240, so its 54 wide slot ends at 267, inside the card's edge
    // at 310.
    float x = -kCardWidth * 0.5f + 190;
    for (const std::string& reward : rewards) {
        RewardSlot(card, reward, {x, -35}, 54);
        x += step;
    }
    // Centred at y = 55 and 80 tall, the button reaches down to 15, while the slots at -35 reach
    // up to 7.
    engine::Button* buy = BuyButton(card, {kCardWidth * 0.5f - 100, kBundleCardHeight * 0.5f - 45});
    auto* item = card->AddComponent<ShopBundleItem>();
    item->id = id;
    // Set before the card wakes, as Init changes the picture through it.
    item->icon = Ref<Image>(icon);
    buy->onClick.AddListener(Call(item, &ShopBundleItem::OnClick));
    card->SetActive(true);
    return item;
}

ShopPopupHandler* BuildShop(engine::Transform& parent) {
    ShopPopupHandler* h = nullptr;
    const Vector2 cardSize{700, 1160};
    // MakeShell sets h, so it has to come before the first Call(h, ...).
    Shell s = MakeShell(parent, ShopPopupHandler::NAME, cardSize, "SHOP", &h, "FFF8E1");
    MakeButton("Close", s.card, {cardSize.x * 0.5f - 40, cardSize.y * 0.5f - 20}, {84, 84}, "X", "E53935",
               Call(h, &ShopPopupHandler::OnClickClose));

    // A vertical layout places the goods in the order they are created below, which is why they
    // pass {0, 0}; moving a call moves its card.
    GameObject* goods = Node("Goods", s.card, {0, -40}, {kCardWidth, cardSize.y - 160});
    auto* layout = goods->AddComponent<engine::VerticalLayoutGroup>();
    layout->spacing = 10;
    layout->childAlignment = engine::TextAnchor::UpperCenter;
    layout->childForceExpandWidth = layout->childForceExpandHeight = false;

    GameObject* starterOffer = Node("StarterOffer", goods, {0, 0}, {kCardWidth, kBundleCardHeight});
    h->starterBundle =
        Ref<ShopBundleItem>(BundleCard(starterOffer, "starter", RewardSlots("starter"), {0, 0}));
    GameObject* bundles = Node("Bundles", goods, {0, 0}, {kCardWidth, kBundleCardHeight * 2 + 10});
    // The holder is 410 tall and half is 105, so the two cards sit at 105 and -105 with 10 between
    // them, the same as the layout's spacing.
    const float half = (kBundleCardHeight + 10) * 0.5f;
    BundleCard(bundles, "bundle_1", RewardSlots("bundle_1"), {0, half});
    BundleCard(bundles, "bundle_2", RewardSlots("bundle_2"), {0, -half});
    ItemCard(goods, "coin_pack_1", RewardSlots("coin_pack_1"), {0, 0});
    ItemCard(goods, "coin_pack_2", RewardSlots("coin_pack_2"), {0, 0});
    GameObject* more = MakeButton("More", goods, {0, 0}, {320, 90}, "More offers", "FB8C00",
                                  Call(h, &ShopPopupHandler::OnClickMore));
    ShopItem* third = ItemCard(goods, "coin_pack_3", RewardSlots("coin_pack_3"), {0, 0});

    h->btnMore = Ref<GameObject>(more);
    h->showBundles = {Ref<GameObject>(starterOffer), Ref<GameObject>(bundles)};
    // The bundles are in both lists: the more button uncovers them, and RefreshBundles shows them
    // without it once the starter bundle cannot be bought.
    h->hiddenGoods = {Ref<GameObject>(bundles), Ref<GameObject>(&third->gameObject())};
    return h;
}

// The title, amounts and price are made empty and handed to the handler as references, along with
// the pictures and both descriptions.
BundleItemPopupHandler* BuildBundle(engine::Transform& parent) {
    BundleItemPopupHandler* h = nullptr;
    const Vector2 cardSize{660, 900};
    Shell s = MakeShell(parent, BundleItemPopupHandler::NAME, cardSize, "", &h, "E3F2FD");
    s.title->fontSize = 44;
    h->title = Ref<Text>(s.title);
    MakeButton("Close", s.card, {cardSize.x * 0.5f - 40, cardSize.y * 0.5f - 20}, {84, 84}, "X", "E53935",
               Call(h, &BundleItemPopupHandler::OnClickClose));

    Image* icon = AddDecor(Node("Bundle", s.card, {-130, 190}, {260, 260}), "img_bundle_starter");
    icon->preserveAspect = true;
    h->bundleIcon = Ref<Image>(icon);
    Image* badge = AddDecor(Node("Badge", s.card, {-235, 305}, {130, 130}), "img_50off");
    badge->preserveAspect = true;
    h->badge = Ref<Image>(badge);

    // What the offer gives: coins, a pre-level booster and an in-level one.
    GameObject* coins = Node("Coins", s.card, {150, 270}, {260, 90});
    AddDecor(Node("Icon", coins, {-90, 0}, {72, 72}), "coin");
    h->coinAmount = Ref<Text>(
        Label("Amount", coins, {40, 0}, {180, 70}, "", 48, "5D4037", engine::TextAnchor::MiddleLeft));
    GameObject* ready = Node("ReadyBooster", s.card, {150, 170}, {260, 90});
    AddDecor(Node("Icon", ready, {-90, 0}, {72, 72}), "icon_booster_rainbow")->preserveAspect = true;
    h->readyBoosterAmount = Ref<Text>(
        Label("Amount", ready, {40, 0}, {180, 70}, "", 44, "5D4037", engine::TextAnchor::MiddleLeft));
    GameObject* ingame = Node("IngameBooster", s.card, {150, 70}, {260, 90});
    AddDecor(Node("Icon", ingame, {-90, 0}, {72, 72}), "obj_hammer")->preserveAspect = true;
    h->ingameBoosterAmount = Ref<Text>(
        Label("Amount", ingame, {40, 0}, {180, 70}, "", 44, "5D4037", engine::TextAnchor::MiddleLeft));

    GameObject* green = Node("DescGreen", s.card, {0, -90}, {560, 110});
    AddDecor(green, "popup_card", "C8E6C9", true);
    Label("Text", green, {0, 0}, {520, 100}, "Once only: a head start at half price!", 32, "1B5E20");
    h->descGreen = Ref<GameObject>(green);
    // Takes the same place and size as DescGreen, so the two would cover each other if both were
    // active.
    GameObject* brown = Node("DescBrown", s.card, {0, -90}, {560, 110});
    AddDecor(brown, "popup_card", "D7CCC8", true);
    Label("Text", brown, {0, 0}, {520, 100}, "Tools to beat this level, 40% off!", 32, "3E2723");
    h->descBrown = Ref<GameObject>(brown);

    GameObject* buy = MakeButton("Purchase", s.card, {0, -290}, {360, 120}, "", "43A047",
                                 Call(h, &BundleItemPopupHandler::OnClickPurchase));
    // MakeButton is given no label name here, unlike in BuyButton, and the lookup counts on the
    // label then being called "Label".
    h->price = Ref<Text>(buy->transform().Find("Label")->gameObject().GetComponent<Text>());
    return h;
}

void BuildPopups(engine::Transform& parent) {
    BuildShop(parent);
    BuildBundle(parent);
}

}  // namespace ShopViews
