#pragma once
// Placeholder piece rule objects: one class per two-digit number in its name, with no behaviour of
// their own, so a type number can be given the base rule object's defaults. The number a scene
// registers one under is set in the scene, not by the class.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/PieceDefinition.h"
#include "engine/core/GameObject.h"

// "Stem05": the stem and the number in two digits.
inline std::string PlaceholderName(const char* stem, int number) {
    return std::string(stem) + (number < 10 ? "0" : "") + std::to_string(number);
}

template <int N>
class DummyPieceIndex : public PieceDefinition {
  public:
    static std::string Name() { return PlaceholderName("DummyPieceIndex", N); }
    std::string TypeName() const override { return Name(); }
};

// The numbers behind the family's names.
using DummyPieceNumbers =
    std::integer_sequence<int, 5, 6, 7, 9, 10, 11, 12, 13, 15, 16, 17, 18, 21, 22, 23, 24, 25, 26, 27, 28, 29,
                          30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40>;

// Every class of a placeholder family by its name, as a factory that adds it to a manager.
template <template <int> class Family, typename Definition, int... N>
std::vector<std::pair<std::string, std::function<Definition*(engine::GameObject&)>>> PlaceholderKinds(
    std::integer_sequence<int, N...>) {
    return {{Family<N>::Name(),
             [](engine::GameObject& go) -> Definition* { return go.AddComponent<Family<N>>(); }}...};
}

inline auto DummyPieceKinds() {
    return PlaceholderKinds<DummyPieceIndex, PieceDefinition>(DummyPieceNumbers{});
}
