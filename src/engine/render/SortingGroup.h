#pragma once
// Makes the renderers below it sort as one unit at its own layer and order: nothing else can
// fall between them. Inside the group they sort among themselves as usual.
#include <string>

#include "engine/core/Component.h"

namespace engine {

class SortingGroup : public Component {
  public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void OnEnable() override;
    void OnDisable() override;

    // Whether any group is enabled: lets the draw pass skip the search when none is.
    static bool AnyEnabled() { return enabledCount_ > 0; }

  private:
    static inline int enabledCount_ = 0;
    bool counted_ = false;
};

}  // namespace engine
