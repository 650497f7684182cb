#pragma once
// Keeps its object visible only where the developer cheat functions are on for this user.
#include "engine/core/Component.h"

class ActiveWhen : public engine::Component {
  public:
    bool isDevelop = false;
    bool isEditor = false;
    bool isCheat = false;

    static bool IsDevelop() { return false; }
    static bool IsEditor() { return false; }
    // Whether this user may use the cheat functions, as the profile says.
    static bool IsCheat();

    void Awake() override;

    std::string TypeName() const override { return "ActiveWhen"; }
};
