#pragma once
// The spotlight transition's scene: the registered template "Spotlight" (a black plane drawn
// outside the mask "spot", seen through its own camera "cam"), made once and kept. Show closes the
// hole from wider than the screen down to the spot's resting scale; Hide opens it again.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Mesh.h"
#include "modules/core/SingletonComponent.h"

namespace OrvModule::SceneDirector {

class GUISceneSpotlight : public Core::SingletonComponent<GUISceneSpotlight> {
  public:
    static constexpr const char* kSpotlightTag = "spotlightTransition";
    // The spotlight's own object layer: its camera draws only that layer, and the screens' cameras
    // leave it out of their culling masks so the plane is drawn once, on top.
    static constexpr int kTransitionLayer = 30;
    static inline engine::Ref<engine::GameObject> _spotlight, _plane, _spot, _spotImg, _cam;
    static inline float amount = 0;

    static void SInit();
    static void Show(float sec, const std::string& mode);
    static void Hide(float sec, const std::string& mode);
    static void Completed();
    static void UpdateScale();
    static engine::MeshPtr GetStarMesh();
    static engine::MeshPtr GetCircleMesh();
    static engine::MeshPtr GetHexagonMesh();
    static engine::GameObject* GetCustomSpotObject();
    static engine::Vector3 GetScreenSize();
    // Forgets the spotlight object (tests; its scene has gone).
    static void Reset();

    // Registers "Spotlight" and "transition/spotImg" (safe to call again).
    static void RegisterTemplates();

  private:
    static void ApplyMode(const std::string& mode);
};

}  // namespace OrvModule::SceneDirector
