#pragma once
// Animators with named states authored as data. A controller (assets/animations/NAME.json) holds
// the states:
//
//   {"default": "idle",
//    "states": {
//      "idle": {"length": 1, "loop": true},
//      "play": {"length": 0.5,
//               "tracks": [{"path": "", "property": "scale", "keys": [[0, 1], [0.5, [2, 2, 1]]]},
//                          {"path": "glow", "property": "sprite", "keys": [[0, "glow_0"], [0.25,
//                          "glow_1"]]}],
//               "events": [{"time": 0.25, "function": "OnReceiveEvent", "string": "hammerHit"},
//                          {"time": 0.5, "function": "OnAnimationFinished"}]}}}
//
// Tracks animate the object at "path" (below the animator's object; "" is the object itself):
// position, scale ([x, y] or [x, y, z], or one number for all axes), rotation (z degrees), color
// ("#RRGGBB[AA]" or [r, g, b, a]) and alpha of its renderer, sprite (a sprite name, on its
// SpriteRenderer) and active. Numbers are interpolated linearly between keys; sprite and active
// step. Events send a by-name message to the components of the animator's object, with no
// argument or one "int", "float" or "string".
//
// Timing, advanced in the animator phase with the frame's delta time, so headless runs are
// deterministic: the first animator phase after Play poses the state at time 0 and fires the
// events at 0; each later one moves the time on and fires the events it passes (from, to]. A
// non-looping state stops at its length, fires the events there and ends (stateEnded); a looping
// one wraps and fires each cycle's events.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Value.h"

namespace engine {

class AnimatorController {
  public:
    enum class Property { Position, Scale, Rotation, Color, Alpha, Sprite, Active };

    struct Key {
        float time = 0;
        float v[4] = {0, 0, 0, 0};
        int size = 0;        // numbers used in v; 2 for an [x, y] key that leaves z alone
        std::string sprite;  // Sprite
        bool on = false;     // Active
    };
    struct Track {
        std::string path;
        Property property = Property::Position;
        std::vector<Key> keys;  // by time
    };
    struct AnimationEvent {
        float time = 0;
        std::string function;
        Value argument;  // none, int, float or string
    };
    struct State {
        std::string name;
        float length = 0;
        bool loop = false;
        std::vector<Track> tracks;
        std::vector<AnimationEvent> events;  // by time, file order for equal times
    };

    // Reads a controller; a malformed one throws json::Error naming the member.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::ordered_json& j,
                                                              std::string name);
    // animations/NAME.json, cached per engine. Missing or malformed: logged once, and none.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);

    const std::string& name() const { return name_; }
    const std::string& defaultState() const { return default_; }
    const State* Find(std::string_view state) const;
    const std::vector<State>& states() const { return states_; }

  private:
    std::string name_;
    std::string default_;
    std::vector<State> states_;
};

using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

class Animator : public Component {
  public:
    // Playback speed; 0 holds the pose.
    float speed = 1;
    // Advance on unscaled time (screens that animate while the game is paused).
    bool unscaledTime = false;

    const AnimatorControllerPtr& controller() const { return controller_; }
    // Without a current state the controller's default state starts.
    void SetController(AnimatorControllerPtr controller);
    // By name (animations/NAME.json); false when there is none.
    bool SetController(std::string_view name);

    // Restarts the state, even when it is the current one. An unknown state is logged once and
    // the current one plays on.
    void Play(std::string_view state);
    const std::string& currentState() const;
    bool IsInState(std::string_view state) const { return current_ && currentState() == state; }
    // Seconds into the current state (a looping one keeps counting across cycles).
    float stateTime() const { return time_; }
    // stateTime / length: reaches 1 when a non-looping state ends; goes past it in a loop.
    float normalizedTime() const;
    // The current non-looping state has reached its end.
    bool isFinished() const { return finished_; }

    // Raised in the animator phase when a non-looping state reaches its end, with its name.
    Event<std::string> stateEnded;

    // One animator phase step (the animation system calls it for every enabled animator).
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

  private:
    void Pose(float time);
    bool FireEvents(float from, float to, bool includeFrom);
    GameObject* Bind(const std::string& path);

    AnimatorControllerPtr controller_;
    const AnimatorController::State* current_ = nullptr;
    float time_ = 0;
    bool fresh_ = false;
    bool finished_ = false;
    uint64_t generation_ = 0;  // moves on at every Play, so a handler that plays ends the old walk
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine
