#pragma once
// Click input of a panel view. The panel layer writes PT, the point of the panel's cell.
#include <string>

#include "engine/core/Component.h"
#include "modules/tools/Point.h"

class PanelTracker : public engine::Component {
  public:
    Point PT;

    // Fits the view to one cell each time it comes into play.
    void OnEnable() override;
    void OnTap();
    void OnPointerClick(const engine::PointerEventData&) override { OnTap(); }

    std::string TypeName() const override { return "PanelTracker"; }
};
