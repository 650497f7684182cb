#pragma once
// A dimmed full-view block with a turning circle and a text, put in front of a camera.
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace OrvModule::SceneDirector {

class MessageBlock : public engine::Component {
  public:
    engine::Ref<engine::GameObject> circle;
    engine::Ref<engine::GameObject> message;  // carries a text mesh
    engine::Ref<engine::GameObject> plane;    // the dimming plane's renderer
    float fadeTarget = 0.5f;

    std::string Text() const;
    void Text(const std::string& text);

    void Show(engine::Camera* cam);
    void Hide();
    void SetPlaneColor(engine::Color color);
    void UpdateScale(engine::Camera* cam);
    engine::Vector3 GetCameraScale(const engine::Camera& cam) const;
};

}  // namespace OrvModule::SceneDirector
