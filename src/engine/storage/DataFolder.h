#pragma once
// The player's persistent data folder (preferences, logs the SDK stand-ins write).
#include <filesystem>

namespace engine {

class DataFolder {
  public:
    // Resolution order: SetPath() (from --data-dir) > FLOE_DATA_DIR > $XDG_DATA_HOME/floe >
    // $HOME/.local/share/floe. Always absolute; the folder is created when missing (a failure is
    // logged and the path still answered, so the writes that follow fail and report it themselves).
    static std::filesystem::path Path();
    // The same path without creating the folder (for probes that only read).
    static std::filesystem::path Resolved();
    static void SetPath(const std::filesystem::path& p);  // an empty path forgets the override
    static void Reset();                                  // forget an override (tests)
};

}  // namespace engine
