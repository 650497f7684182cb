#pragma once
// One coin of the world-space counter's gain flight, taken from the pool under "MoveCoin": it
// fades in where the flight starts, flies to the counter's icon, fades out and goes back.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modules/pool/LSRecycler.h"

namespace engine {
class ToolkitSprite;
}

class MoveCoin : public LSRecycler {
  public:
    static constexpr const char* NAME = "MoveCoin";
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kFlight = 1.0f;
    static constexpr float kFlightWait = 0.9f;  // the fade-out starts before the flight ends
    static constexpr float kFadeOut = 0.2f;
    static constexpr float kStartZ = -27.f;
    static constexpr float kEndZ = -30.f;

    engine::Ref<engine::ToolkitSprite> coin;

    // Registers the default template (a coin sprite) unless one is there.
    static void RegisterTemplate();

    // Transparent white, at scale 1.
    void Init();
    // From startPos to endPos (their z replaced), growing from `scale` to 1; back to the pool at
    // the end. isText is not used.
    engine::Routine MoveAndFadeOut(engine::Vector3 startPos, engine::Vector3 endPos, bool isText,
                                   float scale);

    std::string TypeName() const override { return "MoveCoin"; }
};
