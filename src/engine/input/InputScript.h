#pragma once
// A headless input script: timed pointer, key and application events played into the platform
// event queue at their frames, so a play session replays exactly. One event per line:
//
//   # comment
//   <when> <event> [arguments]
//
// <when> is a frame number (1 = the first frame after Play) or seconds of unscaled time since Play
// with an "s" suffix ("0.5s"); "+N" is N frames and "+Ns" N seconds after the entry above played
// (after a wait: the frame it was met). Events play in file order: an entry waits for the ones
// above it.
// Events (screen pixels, origin bottom-left):
//   down X Y [BUTTON]   move X Y   up X Y [BUTTON]   wheel STEPS
//   key NAME (down and up in one frame)   keydown NAME   keyup NAME   back (Escape)
//   (key names as the window reports them, without spaces; the '#' key is written Hash)
//   pause   resume   focus on|off   quit   resize W H
//   screenshot FILE   the frame drawn in that frame, as a PNG (an unwritable file is an error)
//   wait PATH         later entries wait until that object is active and no page or popup change
//                     runs, judged from the frame after the script's last input (so that input has
//                     had its effect); unmet after 60 s of game time or at the run's end, an error
//                     naming the line
//   click PATH        that wait, then press and release at the centre of the object's rectangle
//   down|move|up PATH likewise, one pointer event
// PATH: object names split by "/", the object last, some of its ancestors before it in order
// (not necessarily its parents): "DemoPopupA/OpenB".
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PlatformEvents.h"

namespace engine {

class GameObject;

class InputScript {
  public:
    enum class Action { Event, Screenshot, Wait, Click, Down, Move, Up };

    struct Entry {
        int64_t frame = -1;   // frames after Play, or
        double seconds = -1;  // unscaled seconds after Play
        PlatformEvent event;
        int line = 0;           // in the source, for messages
        bool relative = false;  // frames or seconds after the entry above played instead
        Action action = Action::Event;
        std::string argument{};  // a screenshot's file, or the path a wait, click, down, move or up names
    };

    // How long a wait may stay unmet, in game seconds.
    static constexpr double kWaitLimit = 60;

    // A missing file or a malformed line: one error naming the file and line, and none.
    static std::optional<InputScript> Load(const std::filesystem::path& path);
    static std::optional<InputScript> Parse(std::string_view text, std::string_view source = "input script");

    const std::vector<Entry>& entries() const { return entries_; }
    void Add(Entry entry) { entries_.push_back(std::move(entry)); }

    // Hands a copy to the current engine's input system; it replaces a script still playing.
    void Play() const;
    // Whether the current engine still has entries of a script to play.
    static bool Playing();

    // The script as text that Parse reads back to the same entries.
    std::string Text() const;

    // The source named in messages ("tests/fixtures/ui/UiDemo.txt").
    const std::string& source() const { return source_; }

    // Whether a screen change runs, for waits; the screen framework installs it. None: never.
    static void SetBusyCheck(std::function<bool()> check);
    static bool Busy();
    // The object a path names: among the objects of the loaded scenes whose name is the path's
    // last and whose ancestors hold the others in order, the first active one, else the first.
    static GameObject* FindPath(std::string_view path);
    // The screen point a click on the object presses (Input::ScreenPointOf: the centre of its
    // collider or rectangle, else its position); none without a main camera.
    static std::optional<Vector2> ScreenCentre(const GameObject& object);

  private:
    std::vector<Entry> entries_;
    std::string source_ = "input script";
};

}  // namespace engine
