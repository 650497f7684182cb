#pragma once
// Tints a target object while a toolkit button is held: the press colour (or a random one of six)
// on the button's down event, the up colour (or the target's colour at start) on its up event,
// set on every colour holder the target has.
#include <array>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/TextMesh.h"
#include "engine/render/ToolkitSprite.h"
#include "engine/toolkit/SlicedSprite.h"
#include "engine/toolkit/ToolkitButton.h"
#include "modules/tools/PlaneMeshObject.h"
#include "modules/tools/PlaneRoundSpotObject.h"

class ColorButton : public engine::Component {
  public:
    static const std::array<engine::Color, 6> colors;

    engine::Ref<engine::ToolkitButton> button;
    engine::Ref<engine::GameObject> targetObject;
    bool upColorOriginal = false;
    engine::Color downColor = engine::Color::white;
    engine::Color upColor = engine::Color::white;
    engine::Color originalColor = engine::Color::white;
    bool randomColor = false;

    void Awake() override;
    void Start() override { SetOriginalColor(); }

    void SetOriginalColor();
    void OnMsgButtonDown(engine::ToolkitButton& b);
    void OnMsgButtonUp(engine::ToolkitButton& b);
    void ChangeColor(engine::Color c);

  private:
    engine::Ref<engine::ToolkitSprite> sprite;
    engine::Ref<engine::SlicedSprite> slicedSprite;
    engine::Ref<engine::TextMesh> textMesh;
    engine::Ref<PlaneRoundSpotObject> planeRound;
    engine::Ref<PlaneMeshObject> planeMesh;
    engine::Subscription down_, up_;
};
