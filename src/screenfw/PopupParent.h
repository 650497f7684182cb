#pragma once
// The common parent of a scene's popups: when it wakes it hides every popup under it (active or
// not) and registers each by its object name, in hierarchy order; when it goes, their names go too.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "screenfw/PopupHandler.h"

class PopupParent : public engine::Component {
  public:
    std::vector<engine::Ref<PopupHandler>> popups;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PopupParent"; }

  private:
    std::vector<std::string> registered;  // only names this parent added
};
