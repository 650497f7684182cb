#pragma once
// "BundleItemPopup": one offer, the starter bundle or a continue bundle. Parameter: a BUNDLE_TYPE
// (boxed or its int); the catalogue entry is the type's lower-cased name. Closes with the int of
// EXIT_TYPE: PURCHASE once the thank-you alert of a purchase has closed, CANCEL from close or the
// back key. A failed purchase leaves it open.
#include <string>

#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class BundleItemPopupHandler : public PopupHandler {
  public:
    enum class BUNDLE_TYPE { STARTER = 0, CONTINUE1 = 1, CONTINUE2 = 2 };
    enum class EXIT_TYPE { PURCHASE = 0, CANCEL = 1 };
    static constexpr const char* NAME = "BundleItemPopup";
    // The bundle picture shows the small box up to this many coins, the big one above.
    static constexpr int kStarterPictureCoins = 200;

    engine::Ref<engine::Text> title;
    engine::Ref<engine::Image> bundleIcon;
    engine::Ref<engine::Image> badge;
    engine::Ref<engine::Text> coinAmount;
    engine::Ref<engine::Text> readyBoosterAmount;
    engine::Ref<engine::Text> ingameBoosterAmount;
    engine::Ref<engine::GameObject> descGreen;
    engine::Ref<engine::GameObject> descBrown;
    engine::Ref<engine::Text> price;
    std::string id;

    // "starter", "continue1", "continue2"; empty for a number that names no type.
    static std::string IdOf(BUNDLE_TYPE type);

    void OnWillEnter(const engine::Value& param) override;
    void OnEscape() override;
    void SetContents();
    void OnClickPurchase();
    void OnClickClose();

    std::string TypeName() const override { return "BundleItemPopupHandler"; }
};
