#pragma once
// Searches across the loaded scenes, in scene then hierarchy order.
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Active objects whose name contains the text (letter case counts).
std::vector<GameObject*> FindActiveObjectsWithNameContaining(std::string_view text);

}  // namespace engine
