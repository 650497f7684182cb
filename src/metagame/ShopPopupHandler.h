#pragma once
// "ShopPopup": the shop's cards (single items and bundles, each named by its catalogue id), the
// starter bundle's offer and a "more" button that uncovers further goods. Opened without a
// parameter; closes with none.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class GameObject;
}
class ShopBundleItem;

class ShopPopupHandler : public PopupHandler {
  public:
    static constexpr const char* NAME = "ShopPopup";

    engine::Ref<engine::GameObject> btnMore;
    std::vector<engine::Ref<engine::GameObject>> hiddenGoods;
    // [0] holds the starter bundle's offer, [1] the other bundles.
    std::vector<engine::Ref<engine::GameObject>> showBundles;
    engine::Ref<ShopBundleItem> starterBundle;

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;
    void RefreshBundles();
    void OnClickMore();
    void OnClickClose();

    std::string TypeName() const override { return "ShopPopupHandler"; }

  private:
    engine::Subscription starterPurchased_;
};
