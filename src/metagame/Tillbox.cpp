#include "metagame/Tillbox.h"

#include "platform/StandIn.h"

namespace Larkspire::Store {

namespace {
bool rich = false;
}

const char* ToString(RESULT result) {
    switch (result) {
        case RESULT::success: return "success";
        case RESULT::InvalidId: return "InvalidId";
        case RESULT::InvalidPriceId: return "InvalidPriceId";
        case RESULT::NullCallback: return "NullCallback";
        case RESULT::Uninitialized: return "Uninitialized";
        case RESULT::NullProduct: return "NullProduct";
        case RESULT::UnavailableProduct: return "UnavailableProduct";
        case RESULT::NullPurchaseEventArgs: return "NullPurchaseEventArgs";
        case RESULT::FailRestoreTransactions: return "FailRestoreTransactions";
        case RESULT::NetworkNotReachable: return "NetworkNotReachable";
        case RESULT::AlreadyOnProccess: return "AlreadyOnProccess";
    }
    return "";
}

bool Tillbox::IsRich() {
    StandIn::Call("Tillbox::IsRich", {}, rich);
    return rich;
}

void Tillbox::IsRich(bool value) {
    rich = value;
}

std::string Tillbox::IsRichKey() { return ".isRich"; }
void Tillbox::PrepareStore(Callback) {}
void Tillbox::AskForBuy(const std::string&, bool, BuyCallback) {}
void Tillbox::RestoreAllPurchases(RestoreCallback) {}

void Tillbox::OpenStore(const std::optional<std::string>& storeParam, bool reviewPage) {
    StandIn::Call("Tillbox::OpenStore",
                  {storeParam ? engine::Value(*storeParam) : engine::Value(), reviewPage});
}

void Tillbox::SearchStore(const std::string&) {}
void Tillbox::UpdateInventory(const std::vector<std::string>&) {}
void Tillbox::DisableCashPurchase() {}
void Tillbox::DisableShopItemByPriceID(const std::string&) {}
void Tillbox::Refund(const std::string&) {}
bool Tillbox::Grant(const ShopItem&, const std::string&, const std::string&) { return false; }
bool Tillbox::Recover(const std::string&, const std::string&) { return false; }
bool Tillbox::IsGranted(const std::string&) { return false; }
long long Tillbox::PriceCents(const std::string&) { return 0; }
bool Tillbox::IsGrantSaved(const std::string&) { return false; }

void Tillbox::Reset() {
    rich = false;
}

}  // namespace Larkspire::Store
