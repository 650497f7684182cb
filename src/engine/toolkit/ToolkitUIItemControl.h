#pragma once
// The base of components that follow a toolkit UI item's events: it holds the item (set when the
// scene is built, before the object activates; may be none).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/toolkit/ToolkitUIItem.h"

namespace engine {

class ToolkitUIItemControl : public Component {
  public:
    Ref<ToolkitUIItem> uiItem;
};

}  // namespace engine
