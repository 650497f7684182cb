#pragma once
// The lobby loop played by itself (floe --autoplay without --level): pointer presses at the
// on-screen centre of what a player would press. On the map, once it has been idle for 2 s (no
// popup, no page or popup change, no marker hop), level L's button; Play in the ready popup;
// in a level, what --level N --autoplay does (the hint move each turn, continues, a JSON line per
// move); after the level, the clear popup's Play, Close on a fail and on other popups, Refill in
// "AddHeartPopup". Runs until the frames run out or the window closes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class PlayDriver;

class LobbyAutoplay : public engine::Component {
  public:
    static constexpr float kIdleSeconds = 2;

    struct Setup {
        bool enabled = false;
        int continues = 0;
        std::function<void(const std::string&)> output;  // the level's JSON lines
    };
    // The setup the next "Play" scene uses; Attach adds the loop to the scene being built.
    static void Configure(Setup setup);
    static void Attach();
    // The loop of the live scene; none without one.
    static LobbyAutoplay* Current();

    int continues = 0;
    std::function<void(const std::string&)> output;

    // Levels entered and ended so far (for checks and tests).
    int LevelsStarted() const { return levelsStarted; }
    int LevelsEnded() const { return levelsEnded; }

    void Update() override;
    std::string TypeName() const override { return "LobbyAutoplay"; }

  private:
    // The buttons a player presses on this popup, the first one on screen wins (a lesson's OK
    // before what it covers); none to wait (the popup closes by itself).
    static std::vector<std::string> ButtonsFor(const std::string& popup);
    bool Press(const std::string& path);
    void StepLevel();
    bool StepPopup();
    void StepMap();

    std::optional<engine::Vector2> pendingUp;
    int cooldown = 0;
    double idleSince = -1;
    engine::Ref<PlayDriver> driver;
    int levelsStarted = 0;
    int levelsEnded = 0;
};
