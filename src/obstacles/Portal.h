#pragma once
// The views of a portal end, and the icon that keeps turning on them.
#include <string>

#include "board/Entity.h"
#include "engine/core/Ref.h"
#include "obstacles/PortalLayer.h"

class PanelTracker;

class Portal : public Entity {
  public:

    int PortalIndex = -1;
    PORTAL_TYPE PortalType = PORTAL_TYPE::NONE;
    PanelTracker* PT = nullptr;

    void Awake() override;
    void Release() override;
    void Reset() override;
    void SetPortalInfo(int portalIndex, PORTAL_TYPE portalType);

    std::string TypeName() const override { return "Portal"; }
};

// Turns its icon half a turn a second, backward when reversed, whether or not pieces pass.
class PortalAnimation : public engine::Component {
  public:
    static constexpr float kDegreesPerSecond = 180.f;

    engine::Ref<engine::GameObject> icon;  // the turning child; the object itself without one
    bool isReverse = false;

    void Update() override;
    std::string TypeName() const override { return "PortalAnimation"; }
};
