#pragma once
// The director's full-screen veil. Its GUI pass is the render system's veil: drawn over everything,
// a little past the screen's edges, while its colour has any opacity. Until the first fade it shows
// black at 0.3, as it always has.
#include "engine/core/Color.h"
#include "engine/render/Texture.h"
#include "modules/core/SingletonComponent.h"

namespace OrvModule::SceneDirector {

class GUISceneFader : public Core::SingletonComponent<GUISceneFader> {
  public:
    engine::Color fadeColor{0, 0, 0, 0.3f};
    // The immediate-mode style's background: a small black texture stretched over the view.
    engine::TexturePtr backgroundStyle;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;
    void FadeIn(float sec);
    void FadeOut(float sec, float alpha);

    // The GUI pass, after the tweens of the frame: the veil (none at opacity 0).
    void OnGUI();

  private:
    void TweenTo(float alpha, float sec);
};

}  // namespace OrvModule::SceneDirector
