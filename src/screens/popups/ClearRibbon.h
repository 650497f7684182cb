#pragma once
// A pooled ribbon burst for the clear screen. Nothing shows it yet; taken from the pool it stands
// at its parent's centre, and showing it plays its "play" animation and gives it back 4 s later.
#include <string>

#include "engine/core/Ref.h"
#include "modules/pool/LSRecycler.h"

namespace engine {
class Animator;
}

class ClearRibbon : public LSRecycler {
  public:
    static constexpr float kShowTime = 4.f;

    engine::Ref<engine::Animator> animator;

    void Reset() override;
    void Show();

    std::string TypeName() const override { return "ClearRibbon"; }
};
