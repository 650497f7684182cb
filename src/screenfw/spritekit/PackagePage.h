#pragma once
// One page of level buttons laid out as a centred grid, filled by a paged scroll view. The view
// is read as a holder of the grid's measures and the level template.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

// What a paged scroll view hands its pages.
struct UIScrollPage {
    int packageWidth = 0;   // columns
    int packageHeight = 0;  // rows
    engine::Vector2 packageMargin;
    engine::Vector2 levelSize;
    engine::Vector2 packageOffset;
    std::string levelTemplate;  // a registered template name
};

class PackagePage : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> levels;
    int packageWidth = 0;
    int packageHeight = 0;

    // None when the list is empty or the index is past it.
    engine::GameObject* Item(size_t index) const;
    void Reset(const UIScrollPage& scrollPage);
};
