#include "metagame/Tillbox.h"

#include "platform/StandIn.h"

namespace Larkspire::Store {

namespace {
bool rich = false;
}

bool Tillbox::IsRich() {
    StandIn::Call("Tillbox::IsRich", {}, rich);
    return rich;
}

void Tillbox::SetRich(bool value) {
    rich = value;
}

void Tillbox::OpenStore(const std::optional<std::string>& storeParam, bool reviewPage) {
    StandIn::Call("Tillbox::OpenStore",
                  {storeParam ? engine::Value(*storeParam) : engine::Value(), reviewPage});
}

}  // namespace Larkspire::Store

TillboxContext& TillboxContext::Instance() {
    static TillboxContext context;
    return context;
}

const Larkspire::ShopItem* TillboxContext::GetShopItemByID(const std::string& id) {
    const Larkspire::ShopItem* found = nullptr;
    for (const auto& item : items)
        if (item.id == id) found = &item;
    StandIn::Call("TillboxContext::GetShopItemByID", {id},
                  found ? engine::Value(found->id) : engine::Value());
    return found;
}

void TillboxContext::AddShopItem(Larkspire::ShopItem item) {
    items.push_back(std::move(item));
}

void TillboxContext::Clear() {
    items.clear();
}
