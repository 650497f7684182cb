#pragma once
// Which director scenes and popups each engine scene holds, from the text resource "SceneGraph"
// (assets/text/SceneGraph.json). None ships; a missing or broken file answers none with an error.
#include <optional>
#include <string>
#include <vector>

namespace LSCommon {

struct SceneGraph {
    struct EngineScene {
        std::string name;
        std::vector<std::string> scenes;
        std::vector<std::string> popups;
    };
    std::vector<EngineScene> uScenes;

    static std::optional<SceneGraph> Get();
    // The same from a text already read (the parser's message, line and column on an error).
    static std::optional<SceneGraph> Parse(const std::string& text);
};

}  // namespace LSCommon
