#pragma once
// The store, first cut: nobody is a payer.
#include <optional>
#include <string>

#include "metagame/TillboxContext.h"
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
