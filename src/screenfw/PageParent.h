#pragma once
// The common parent of a scene's pages: when it wakes it hides every page under it (active or not)
// and registers each by its object name, in hierarchy order; when it goes, their names go too.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "screenfw/PageHandler.h"

class PageParent : public engine::Component {
  public:
    std::vector<engine::Ref<PageHandler>> pages;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PageParent"; }

  private:
    std::vector<std::string> registered;  // only names this parent added
};
