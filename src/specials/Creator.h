#pragma once
// The view of a plain creator cell: a body with a handle that gives one turn whenever the cell
// below takes a new piece from it.
#include <string>

#include "board/Panel.h"
#include "engine/core/Ref.h"

class Creator : public Panel {
  public:
    static constexpr float kSpinSeconds = 0.5f;

    // The turning part: the child "handle" of the template.
    engine::Ref<engine::GameObject> handle;

    void Init() override;
    // The handle turns back to rest.
    void Reset() override;
    // One full turn of the handle; nothing while a turn is still under way.
    void Spin();

    std::string TypeName() const override { return "Creator"; }
};
