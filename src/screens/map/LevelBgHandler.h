#pragma once
// The map's background: the picture of the chunk in view, cross-fading to the next chunk's.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
}

class LevelBgHandler : public engine::Component {
  public:
    static constexpr int BG_COUNT = 10;
    static constexpr float kFadeSeconds = 0.3f;

    engine::Ref<engine::Image> currentBg, nextBg;
    int currentBgIndex = 0;

    // "bg_level_{k mod 10 + 1}".
    static std::string BgName(int chunk);

    void InitBg(int chunk);
    // Completes a fade still running, then fades to the chunk's picture.
    void ChangeBg(int chunk);

    std::string TypeName() const override { return "LevelBgHandler"; }
};
