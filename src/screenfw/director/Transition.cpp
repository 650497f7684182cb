/*
 * Runs the two halves of a scene change and the effects shown in them. TranslateOut and
 * TranslateIn wrap a transition's own routine between the director's callbacks, which act on
 * Scene's current scene, so the caller must swap that scene between the two calls.
 */
#include "screenfw/director/Transition.h"

#include "engine/core/Log.h"
#include "modules/locator/Facades.h"
#include "screenfw/director/GUISceneFader.h"
#include "screenfw/director/GUISceneSpotlight.h"
#include "screenfw/director/Scene.h"

namespace OrvModule::SceneDirector {

namespace DR = OrvModule::DependencyResolver;

engine::Routine Transition::TranslateIn(std::shared_ptr<Transition> self, float duration, engine::Value param) {
    // Copied once because needLock can be changed by SetCond while the routine waits; the copy
    // keeps Lock and Unlock paired.
    bool lock = self->needLock;
    if (lock) Scene::Lock();
    Scene::OnWillEnterScene(param);
    engine::Routine in = self->CoTransitionIn(duration);
    co_await std::move(in);
    Scene::OnDidEnterScene();
    if (lock) Scene::Unlock();
}

engine::Routine Transition::TranslateOut(std::shared_ptr<Transition> self, float duration,
                                         engine::Ref<engine::GameObject> nextScene) {
    bool lock = self->needLock;
    if (lock) Scene::Lock();
    Scene::OnWillLeaveScene();
    engine::Routine out = self->CoTransitionOut(duration);
    co_await std::move(out);
    // The ref is resolved only now, after the wait, so a next scene destroyed meanwhile arrives as
    // null.
    Scene::OnDidLeaveScene(nextScene.get_if());
    if (lock) Scene::Unlock();
}

engine::Routine FadeTransition::CoTransitionIn(float duration) {
    // The fader is only started here and the wait below gives it time. Without a fader the change
    // takes just as long.
    if (auto* fader = GUISceneFader::Instance()) fader->FadeIn(duration);
    co_await engine::WaitSeconds(duration);
}

engine::Routine FadeTransition::CoTransitionOut(float duration) {
    if (auto* fader = GUISceneFader::Instance()) fader->FadeOut(duration, 1);
    co_await engine::WaitSeconds(duration);
}

engine::Routine DelayTransition::CoTransitionIn(float duration) {
    if (duration > 0) co_await engine::WaitSeconds(duration);
}

engine::Routine DelayTransition::CoTransitionOut(float duration) {
    if (duration > 0) co_await engine::WaitSeconds(duration);
}

engine::Routine SpotlightTransition::CoTransitionIn(float duration) {
    // This pause comes on top of the duration: 0.3 seconds takes 0.5 in all.
    co_await engine::WaitSeconds(0.2);
    // Name() is virtual, so the star, hexagon and custom variants reuse this routine and differ
    // only in the name passed.
    GUISceneSpotlight::Hide(duration, Name());
    co_await engine::WaitSeconds(duration);
}

engine::Routine SpotlightTransition::CoTransitionOut(float duration) {
    GUISceneSpotlight::Show(duration, Name());
    co_await engine::WaitSeconds(duration);
}

engine::Routine InterstitialTransition::CoTransitionIn(float) {
    co_await engine::NextFrame();
}

engine::Routine InterstitialTransition::CoTransitionOut(float) {
    DR::Debugger::Log("InterstitialTransition.CoTransitionOut");
    DR::Debugger::Assert(!sceneName.empty(), "InterstitialTransition sceneName is empty");
    DR::Debugger::Assert(DR::AdManager::IsPossibleToShowInterstitial(sceneName, isEnter),
                         "InterstitialTransition : no interstitial for " + sceneName);
    // The callback holds a weak pointer, so a pending ad does not keep the transition alive.
    // Clearing the name makes the assertion above report any later use without a new SetCond.
    std::weak_ptr<Transition> self = weak_from_this();
    DR::AdManager::ShowInterstitial(sceneName, isEnter, [self](bool) {
        if (auto t = std::static_pointer_cast<InterstitialTransition>(self.lock())) t->sceneName.clear();
    });
    // Waits one frame, not for the ad to end.
    co_await engine::NextFrame();
}

}  // namespace OrvModule::SceneDirector
