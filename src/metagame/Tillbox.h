#pragma once
// The store, first cut: nobody is a payer, and the catalogue is empty unless a test adds items.
#include <optional>
#include <string>

#include "metagame/Wallet.h"

namespace Larkspire::Store {

class Tillbox {
  public:
    // False: there is no purchase history yet. Tests make a payer with SetRich.
    static bool IsRich();
    static void SetRich(bool rich);
    // The platform store's page of the game (its review page when reviewPage is set): only the
    // call is recorded until the store is built.
    static void OpenStore(const std::optional<std::string>& storeParam, bool reviewPage);
};

}  // namespace Larkspire::Store

class TillboxContext {
  public:
    static TillboxContext& Instance();
    // The catalogue item of an id; none when the catalogue lacks it.
    const Larkspire::ShopItem* GetShopItemByID(const std::string& id);

    // Tests only: a catalogue entry, and back to an empty catalogue.
    void AddShopItem(Larkspire::ShopItem item);
    void Clear();

  private:
    std::vector<Larkspire::ShopItem> items;
};
