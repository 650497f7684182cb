#pragma once
// "AddHeartPopup", first cut: the lives card. Refill brings the lives to the maximum and closes;
// Close and the back key close it. The lives' own work gives it its price.
#include "screens/popups/PlaceholderPopup.h"

class AddHeartPopupHandler : public PlaceholderPopup {
  public:
    static constexpr const char* NAME = "AddHeartPopup";

    void OnClickRefill();

    std::string TypeName() const override { return "AddHeartPopupHandler"; }
};
