#pragma once
// Moves and rescales an object once, when it is created, to make up for the difference between a
// design aspect ratio (3:2 or 2:3) and its camera's, relative to the screen edges it is anchored
// to. Skipped while the screen has no size (a minimised window).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

class GUIAnchor2 : public engine::Component {
  public:
    struct Range {
        float min = 0;
        float max = 2;
        std::string ToString() const;
    };
    struct Anchor {
        bool left = false, right = false, top = false, bottom = false;
    };
    enum class eScaleType { NONE = 0, ALL = 1, HORIZON = 2, ORTH_ALL = 3, ORTH_HORIZON = 4 };

    engine::Ref<engine::Camera> viewCamera;
    Range range;
    Anchor anchor;
    eScaleType scale = eScaleType::NONE;
    float rate = 1;

    void Awake() override;

    void RecalcLayout();
    void RecalcLayoutNormal(float cameraAspect);
    void RecalcLayoutOrthgraphic(float cameraAspect);
    static bool IsPortrate();

    float designAspect() const { return _aspect; }

  private:
    engine::Vector3 position;
    engine::Vector3 localScale;
    float _aspect = 1.5f;
};
