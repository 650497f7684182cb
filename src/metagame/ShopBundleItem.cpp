#include "metagame/ShopBundleItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "metagame/ShopCard.h"
#include "platform/StandIn.h"

ShopBundleItem* ShopBundleItem::Create(engine::Transform& parent, int index) {
    ShopCard::Views v = ShopCard::Build(parent, "ShopBundleItem" + std::to_string(index), index);
    auto* item = v.card->AddComponent<ShopBundleItem>();
    item->index = index;
    item->title = engine::Ref<engine::Text>(v.title);
    item->desc = engine::Ref<engine::Text>(v.desc);
    v.buy->onClick.AddListener([ref = engine::Ref<ShopBundleItem>(item)] {
        if (ShopBundleItem* i = ref.get_if()) i->OnClickBuy();
    });
    return item;
}

void ShopBundleItem::Init() {
    StandIn::Call("ShopBundleItem::Init", {index});
    ShopCard::Fill(ItemId(), title.get_if(), desc.get_if());
}

bool ShopBundleItem::OnClickBuy() {
    return ShopCard::Purchase("ShopBundleItem::Purchase", ItemId(), OnPurchased);
}
