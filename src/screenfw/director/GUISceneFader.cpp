/*
 * Fades a black veil by tweening fadeColor and passing the colour to the render system in each
 * LateUpdate. FadeIn and FadeOut differ just in the opacity they aim for.
 */
#include "screenfw/director/GUISceneFader.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/Tweens.h"
#include "modules/core/LSTool.h"

namespace OrvModule::SceneDirector {

void GUISceneFader::Start() {
    backgroundStyle = Core::LSTool::CreateDummyTexture(32, 32, engine::Color{0, 0, 0, 1});
}

void GUISceneFader::LateUpdate() {
    OnGUI();
}

void GUISceneFader::OnDisable() {
    // The render system holds the veil, so it would stay on screen once LateUpdate stops.
    engine::Engine::Get().System<engine::RenderSystem>().SetVeil(std::nullopt);
}

void GUISceneFader::OnGUI() {
    auto& render = engine::Engine::Get().System<engine::RenderSystem>();
    if (fadeColor.a > 0) render.SetVeil(fadeColor);
    else render.SetVeil(std::nullopt);
}

void GUISceneFader::TweenTo(float alpha, float sec) {
    // Two tweens would fight over fadeColor; the new one starts from the opacity reached so far.
    engine::TweenManager::Kill(this);
    engine::tween::To(
        this, [this] { return fadeColor; }, [this](engine::Color c) { fadeColor = c; }, engine::Color{0, 0, 0, alpha},
        sec);
}

void GUISceneFader::FadeIn(float sec) {
    TweenTo(0, sec);
}

void GUISceneFader::FadeOut(float sec, float alpha) {
    TweenTo(alpha, sec);
}

}  // namespace OrvModule::SceneDirector
