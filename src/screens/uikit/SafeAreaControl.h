#pragma once
// Moves a UI rectangle clear of a notch at the top or bottom of the screen, once, when it starts.
#include "engine/core/Component.h"

class SafeAreaControl : public engine::Component {
  public:
    enum class Location : int { TOP = 0, BOTTOM = 1 };

    static constexpr float NOTCH_PERCENT = 0.4f;

    Location location = Location::TOP;
    float offset = 0;
    float notchHeightInPixel = 0;
    float bottomNotchHeightInPixel = 0;

    void Start() override;

    std::string TypeName() const override { return "SafeAreaControl"; }
};
