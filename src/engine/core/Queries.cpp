/*
 * Collects matching objects by walking each scene's roots depth first, parents before their
 * children.
 */
#include "engine/core/Queries.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {
namespace {

void Walk(GameObject& o, std::string_view text, std::vector<GameObject*>& out) {
    // An inactive object hides its whole subtree from the search.
    if (!o.activeInHierarchy()) return;
    // An empty text matches every active object.
    if (o.name().find(text) != std::string::npos) out.push_back(&o);
    for (auto& child : o.children()) Walk(*child, text, out);
}

}  // namespace

std::vector<GameObject*> FindActiveObjectsWithNameContaining(std::string_view text) {
    std::vector<GameObject*> out;
    for (auto& scene : Engine::Get().Scenes())
        for (auto& root : scene->roots()) Walk(*root, text, out);
    return out;
}

}  // namespace engine
