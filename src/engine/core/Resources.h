#pragma once
// Read-only game data by path under the assets folder ("settings/LSPoolSetting.json",
// "Data.Root.bin"). Each path component is matched exactly first, then without regard to case,
// so names lower-cased by game code still find their files. A missing resource is none and one
// log line, never a crash; a path that would leave the assets folder is refused.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
  public:
    // The assets folder: FLOE_ASSETS_DIR from the environment when set, else the build's. With
    // the default root, assets the build generates (the level data) are found after it.
    static std::filesystem::path Root();
    static void SetRoot(std::filesystem::path root);
    // Back to the default (tests restore it).
    static void ResetRoot();

    // UTF-8; a leading byte-order mark is dropped.
    static std::optional<std::string> ReadText(std::string_view path);
    static std::optional<std::vector<uint8_t>> ReadBytes(std::string_view path);
    // A quiet probe: logs only a refused path.
    static bool Exists(std::string_view path);

    // assets/settings/<name>.json as an object. Missing, malformed or not an object: an empty
    // object and one log line. The data folder's settings/<name>.json, when present, is merged
    // over it member by member (nested objects too); a malformed overlay is logged and ignored.
    static nlohmann::ordered_json LoadSettings(std::string_view name);
};

}  // namespace engine
