/*
 * Turns the JSON scene graph into structs: Get reads the text resource and hands it to Parse,
 * which can also be called directly.
 */
#include "screenfw/director/SceneGraph.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace LSCommon {

std::optional<SceneGraph> SceneGraph::Parse(const std::string& text) {
    engine::json::ParseError error;
    std::optional<engine::json::Json> j = engine::json::Parse(text, error);
    if (!j) {
        engine::Log::Error("SceneGraph parse error: " + error.Text());
        return std::nullopt;
    }
    // Malformed JSON is reported through ParseError above, whereas the reader throws while mapping
    // fields. Catching here drops the partly filled graph, so callers get a whole graph or none.
    try {
        SceneGraph graph;
        engine::json::Reader r(*j);
        r.Field("uScenes", graph.uScenes, [](engine::json::Reader& scene, EngineScene& s) {
            scene.Field("name", s.name).Field("scenes", s.scenes).Field("popups", s.popups);
        });
        return graph;
    } catch (const engine::json::Error& e) {
        engine::Log::Error(std::string("SceneGraph parse error: ") + e.what());
        return std::nullopt;
    }
}

std::optional<SceneGraph> SceneGraph::Get() {
    std::optional<std::string> text = engine::Resources::ReadText("text/SceneGraph.json");
    if (!text) {
        engine::Log::Error("SceneGraph.txt is not exist");
        return std::nullopt;
    }
    return Parse(*text);
}

}  // namespace LSCommon
