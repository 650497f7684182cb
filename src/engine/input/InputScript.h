#pragma once
// A headless input script: timed pointer, key and application events played into the platform
// event queue at their frames, so a play session replays exactly. One event per line:
//
//   # comment
//   <when> <event> [arguments]
//
// <when> is a frame number (1 = the first frame after Play) or seconds of unscaled time since Play
// with an "s" suffix ("0.5s"). Events play in file order: an entry waits for the ones above it.
// Events (screen pixels, origin bottom-left):
//   down X Y [BUTTON]   move X Y   up X Y [BUTTON]   wheel STEPS
//   key NAME (down and up in one frame)   keydown NAME   keyup NAME   back (Escape)
//   (key names as the window reports them, without spaces; the '#' key is written Hash)
//   pause   resume   focus on|off   quit   resize W H
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/PlatformEvents.h"

namespace engine {

class InputScript {
  public:
    struct Entry {
        int64_t frame = -1;   // frames after Play, or
        double seconds = -1;  // unscaled seconds after Play
        PlatformEvent event;
        int line = 0;  // in the source, for messages
    };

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

  private:
    std::vector<Entry> entries_;
};

}  // namespace engine
