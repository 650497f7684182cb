#pragma once
// The common parent of a screen's popups: when it wakes it closes every popup under it and
// registers each by its object name; when it goes, their names go too.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class PopupParent : public engine::Component {
  public:
    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PopupParent"; }

  private:
    std::vector<std::string> names;
};
