#include "metagame/ShopItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "metagame/ShopCard.h"
#include "platform/StandIn.h"

ShopItem* ShopItem::Create(engine::Transform& parent, int index) {
    ShopCard::Views v = ShopCard::Build(parent, "ShopItem" + std::to_string(index), index);
    auto* item = v.card->AddComponent<ShopItem>();
    item->index = index;
    item->title = engine::Ref<engine::Text>(v.title);
    item->desc = engine::Ref<engine::Text>(v.desc);
    v.buy->onClick.AddListener([ref = engine::Ref<ShopItem>(item)] {
        if (ShopItem* i = ref.get_if()) i->OnClickBuy();
    });
    return item;
}

void ShopItem::Init() {
    StandIn::Call("ShopItem::Init", {index});
    ShopCard::Fill(ItemId(), title.get_if(), desc.get_if());
}

bool ShopItem::OnClickBuy() {
    return ShopCard::Purchase("ShopItem::Purchase", ItemId(), OnPurchased);
}
