#pragma once
// The common parent of a scene's overlays: when it wakes it resets the popup stack (a scene that
// brings its own overlays starts without open popups), then hides every overlay under it (active or
// not) and registers each by its object name, in hierarchy order; when it goes, their names go too.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "screenfw/OverlayHandler.h"

class OverlayParent : public engine::Component {
  public:
    std::vector<engine::Ref<OverlayHandler>> overlays;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "OverlayParent"; }

  private:
    std::vector<std::string> registered;  // only names this parent added
};
