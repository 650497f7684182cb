#pragma once
// Placeholder panel rule objects: one class per two-digit number in its name. They answer the nine
// questions as the basic floor does and keep every hook of the base; they are not basic panels, so
// nothing that looks for the basic floor takes them for one.
#include <string>

#include "board/OpenPanel.h"
#include "obstacles/DummyPieceIndex.h"

template <int N>
class DummyPanelIndex : public OpenPanel {
  public:
    static std::string Name() { return PlaceholderName("DummyPanelIndex", N); }
    std::string TypeName() const override { return Name(); }
};

using DummyPanelNumbers =
    std::integer_sequence<int, 4, 5, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                          27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                          48, 49, 50, 51, 52, 53, 54, 55, 58, 59, 60, 61, 62, 63, 64>;

inline auto DummyPanelKinds() {
    return PlaceholderKinds<DummyPanelIndex, PanelDefinition>(DummyPanelNumbers{});
}
