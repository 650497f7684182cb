#pragma once
// Keeps its object visible only where the developer cheat functions are on for this user.
#include <functional>

#include "engine/core/Component.h"

class ActiveWhen : public engine::Component {
  public:
    bool isDevelop = false;
    bool isEditor = false;
    bool isCheat = false;

    static bool IsDevelop() { return false; }
    static bool IsEditor() { return false; }
    // Whether this user may use the cheat functions: false until the profile answers it.
    static bool IsCheat();
    // The profile's answer; none restores false.
    static void SetCheatSource(std::function<bool()> source);

    void Awake() override;

    std::string TypeName() const override { return "ActiveWhen"; }
};
