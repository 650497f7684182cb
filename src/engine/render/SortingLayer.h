#pragma once
// Sorting layers by name, drawn in registry order: "Default", "GameBoard", "Particle", "UI",
// "Popup". A name not registered is appended on first use, so it draws after every known layer
// and after the unknown ones used before it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayer {
  public:
    // The layer's place in the draw order (0 = drawn first); registers an unknown name.
    static int Index(std::string_view name);
    static bool IsKnown(std::string_view name);
    static std::vector<std::string> Names();
    // Appends a layer (no effect when it exists).
    static void Add(std::string_view name);
    // Back to the built-in layers only (tests).
    static void Reset();
};

}  // namespace engine
