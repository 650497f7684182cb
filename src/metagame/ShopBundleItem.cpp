/*
 * Fills a bundle card from its catalogue entry and passes its buy button on to the purchase that
 * single-item cards use too. Init writes through child paths and skips a path that finds no label,
 * so a card may have fewer slots than the entry has rewards. The id must be set before the card
 * wakes, since Awake runs Init.
 */
#include "metagame/ShopBundleItem.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "metagame/ItemManager.h"
#include "metagame/ShopItem.h"
#include "metagame/store/ShopItem.h"

namespace {

engine::Text* TextAt(const engine::Component& card, const std::string& path) {
    engine::Transform* t = card.transform().Find(path);
    return t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
}

void SetText(const engine::Component& card, const std::string& path, const std::string& text) {
    if (engine::Text* label = TextAt(card, path)) label->text = text;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

std::string ShopBundleItem::TitleCase(const std::string& text) {
    std::string out = text;
    bool wordStart = true;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            wordStart = true;
            continue;
        }
        // Only whitespace starts a new word, so "bundle_1 bundle" becomes "Bundle_1 Bundle". The
        // unsigned value is needed because toupper and tolower are undefined for most negative
        // ones.
        c = static_cast<char>(wordStart ? std::toupper(u) : std::tolower(u));
        wordStart = false;
    }
    return out;
}

void ShopBundleItem::Init() {
    // 1. 2.
    SetText(*this, "name", TitleCase(id + " bundle"));
    engine::Transform* hearttime = transform().Find("hearttime");
    // Hidden before the entry is looked up, so it stays hidden without an entry or a hearttime
    // reward; the loop below turns it on again.
    if (hearttime) hearttime->gameObject().SetActive(false);
    // 3.
    const Larkspire::ShopItem* entry = ShopItem::Entry(id);
    if (!entry) {
        SetText(*this, "BtnBuy/text", ShopItem::kNoItem);
        return;
    }
    // 4.
    for (const auto& package : entry->rewards) {
        if (EndsWith(package.itemId, "pkg")) continue;
        if (engine::Text* count = TextAt(*this, package.itemId + "/count")) {
            const std::string n = std::to_string(package.count);
            // A count of 3 reads "3" for coin, "3h" for hearttime and "x3" for other rewards.
            if (package.itemId == "coin") {
                count->text = n;
            } else if (package.itemId == "hearttime") {
                if (hearttime) hearttime->gameObject().SetActive(true);
                count->text = n + "h";
            } else {
                count->text = "x" + n;
            }
        }
        if (engine::Image* picture = icon.get_if())
            picture->SetSprite(engine::Sprites::FindOrPlaceholder("img_bundle_" + entry->id));
    }
    // 5.
    SetText(*this, "BtnBuy/text", ItemManager::GetDisplayPrice(*entry));
}

void ShopBundleItem::OnClick() {
    // The card is looked up again when the answer comes, so one that is gone by then raises
    // nothing.
    ShopItem::Purchase(id, [self = engine::Ref<ShopBundleItem>(this)] {
        if (ShopBundleItem* card = self.get_if()) card->OnPurchased.Raise();
    });
}
