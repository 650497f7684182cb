#pragma once
// The level records as JSON with their declared member names: the form levelc compiles and dumps
// and the level editor saves. Absent members are left out (ints and bools at their defaults too),
// present arrays are written even when empty.
//
// Reading is strict, since this is authored input: an unknown member or a value of the wrong kind is
// an error naming the member's path (e.g. "themes[0].levels[3].scoreToReach[1]"). As authoring
// shorthand, an entry's `param` may be an object with the parameter record's declared names
// (strength, color, info, fallbackTime, portalType, portalIndex; for presets index, color, posx,
// posy); it is written as the short-named text the game reads.
#include <memory>
#include <stdexcept>
#include <string>

#include "leveldata/Root.h"

namespace Data {

class LevelJsonError : public std::runtime_error {
  public:
    LevelJsonError(std::string path, const std::string& message)
        : std::runtime_error(path + ": " + message), path_(std::move(path)), message_(message) {}
    const std::string& Path() const { return path_; }
    const std::string& Message() const { return message_; }

  private:
    std::string path_, message_;
};

class LevelJson {
  public:
    static Json ToJson(const Root& root);
    static Json ToJson(const Theme& theme);
    static Json ToJson(const Level& level);

    // `path` prefixes the member paths of errors.
    static std::shared_ptr<Root> RootFromJson(const Json& json, const std::string& path = "");
    static void FromJson(const Json& json, Theme& theme, const std::string& path = "");
    static void FromJson(const Json& json, Level& level, const std::string& path = "");

    // An entry's parameter object in declared names, as its short-named text.
    static std::string EntityParamText(const Json& object, const std::string& path);
    static std::string PresetParamText(const Json& object, const std::string& path);
};

}  // namespace Data
