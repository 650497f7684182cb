#pragma once
// "BundleItemPopup" (a placeholder card for now). Parameter: the int of BUNDLE_TYPE. Its Close
// answers the int of EXIT_TYPE CANCEL.
#include "screens/popups/PlaceholderPopup.h"

class BundleItemPopupHandler : public PlaceholderPopup {
  public:
    enum class BUNDLE_TYPE { STARTER = 0, CONTINUE1 = 1, CONTINUE2 = 2 };
    enum class EXIT_TYPE { PURCHASE = 0, CANCEL = 1 };
    static constexpr const char* NAME = "BundleItemPopup";

    BundleItemPopupHandler() { closeResult = static_cast<int>(EXIT_TYPE::CANCEL); }
    std::string TypeName() const override { return "BundleItemPopupHandler"; }
};
