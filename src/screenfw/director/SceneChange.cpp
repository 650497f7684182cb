// The director's scene change: registries, transitions between scenes, the history, overlays and
// loads of engine scenes. Assertions report and go on; a name that is not registered changes nothing.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Queries.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/storage/Preferences.h"
#include "engine/toolkit/ToolkitCamera.h"
#include "engine/tween/TweenManager.h"
#include "modules/core/SceneObjectExtension.h"
#include "modules/locator/Facades.h"
#include "modules/pool/LSPool.h"
#include "screenfw/director/Scene.h"

namespace OrvModule::SceneDirector {

namespace DR = OrvModule::DependencyResolver;
using engine::GameObject;

namespace {

// Null covers both a name that was never registered and an entry whose object no longer resolves,
// so callers need only one test.
GameObject* Registered(const std::map<std::string, engine::Ref<GameObject>>& cache, const std::string& name) {
    auto found = cache.find(name);
    return found == cache.end() ? nullptr : found->second.get_if();
}

// The base only rises here: a member without a camera, or with one no deeper than the value so
// far, leaves it as it is.
void RaiseBaseDepth(GameObject& member) {
    if (engine::Camera* camera = Scene::GetCamera(&member))
        if (static_cast<float>(camera->depth) > Scene::popupBaseDepth)
            Scene::popupBaseDepth = static_cast<float>(camera->depth);
}

// Only an interstitial stands in for a way out of its own: any other transition's way out would
// fade or close the view over the scene just entered.
engine::Routine InterstitialOut(std::shared_ptr<Transition> t) {
    if (!t || !dynamic_cast<InterstitialTransition*>(t.get())) co_return;
    // The interstitial's way out ignores its duration, so the 0 shortens nothing.
    engine::Routine out = t->CoTransitionOut(0);
    co_await std::move(out);
}

}  // namespace

// Refills one registry from the direct children of the scene object whose name contains objName,
// keyed by child name. Each child is switched off as it is registered, and stays so until it is
// entered or shown. Two children of the same name share one entry, and the later one wins.
void Scene::InitCacheWhere(const std::string& objName, std::map<std::string, engine::Ref<GameObject>>& dict,
                           const std::function<void(GameObject&)>& eachAction,
                           const std::function<bool(GameObject&)>& carries) {
    std::vector<GameObject*> roots = engine::FindActiveObjectsWithNameContaining(objName);
    // With several roots the assertion reports and the first one found is used; the children of
    // the others are not registered.
    DR::Debugger::Assert(roots.size() == 1, "Root must be one : " + objName);
    // Without a root nothing can be registered: the registry is emptied and left so.
    dict.clear();
    if (roots.empty()) return;
    // The children are copied into refs before any of them is touched, because SetActive and
    // eachAction run foreign code that may change the child list or destroy a sibling. Each ref is
    // resolved again just before use.
    std::vector<engine::Ref<GameObject>> children;
    for (auto& child : roots.front()->children()) children.emplace_back(child.get());
    for (auto& ref : children) {
        GameObject* child = ref.get_if();
        if (!child) continue;
        // A child that fails this test is reported but still registered below.
        DR::Debugger::Assert(carries(*child), "Cant found handler - " + child->name());
        dict[child->name()] = child;
        child->SetActive(false);
        if (eachAction) eachAction(*child);
    }
}

// Fills the three registries and then sets the depth popups start from. Popup cameras are left out
// of the depth search, since the result has to lie above the scenes and overlays only.
void Scene::Init() {
    InitCache<IGameScene>(kGameSceneName, _sceneCache, RaiseBaseDepth);
    InitCache<IPopupWnd>(kPopupWndName, _popupCache, nullptr);
    InitCache<IUIOverlay>(kUIOverlayName, _overlayCache, RaiseBaseDepth);
    // Moves to the next whole depth above the deepest camera found: 3 becomes 4, and 2.5 becomes
    // 3.
    popupBaseDepth = std::trunc(popupBaseDepth + 1);
}

// Starts the change and returns without waiting for it. The registries are filled here when there
// is no current scene, which is the case before the first change and after an engine scene load
// has cleared currentScene.
void Scene::ChangeTo(const std::string& sceneName, const engine::Value& param) {
    if (!currentScene.get_if()) Init();
    bool known = Registered(_sceneCache, sceneName) != nullptr;
    DR::Debugger::Assert(known, "'" + sceneName + "' scene not found.");
    if (!known) return;
    // Marks a forward move, so OnDidLeaveScene records the scene being left in the history.
    moveBackward = false;
    DR::TaskManager::StartRoutine(CoChangeScene(sceneName, param));
}

// Runs one change: the way out of the current scene, the swap of currentScene, then the way in.
// The arguments are taken by value because the routine goes on after its caller has returned, when
// references to the caller's strings could dangle.
engine::Routine Scene::CoChangeScene(std::string sceneName, engine::Value param) {
    engine::Log::Info("=============== [ " + sceneName + " ] ===============");
    // Looked up again because Back starts this routine without checking the name.
    GameObject* next = Registered(_sceneCache, sceneName);
    DR::Debugger::Assert(next != nullptr, "'" + sceneName + "' scene not found.");
    if (!next) co_return;
    // Held as a ref, not a raw pointer, because the object could be destroyed during the frames
    // the way out takes.
    engine::Ref<GameObject> nextScene(next);
    // Must come before the swap, since CreateTransition reads currentScene as the scene being
    // left. The same transition serves both halves, each given half of sceneChangeTime: 0.6
    // seconds gives 0.3 out and 0.3 in.
    std::shared_ptr<Transition> t = CreateTransition(sceneName, true);
    if (currentScene.get_if()) {
        engine::Routine out = Transition::TranslateOut(t, sceneChangeTime * 0.5f, nextScene);
        co_await std::move(out);
    }
    // The leave callbacks act on currentScene and so do the enter callbacks, so the swap belongs
    // exactly between the two halves.
    currentScene = nextScene;
    engine::Routine in = Transition::TranslateIn(t, sceneChangeTime * 0.5f, param);
    co_await std::move(in);
}

// Called by TranslateOut before the way out plays, while currentScene is still the scene being
// left.
void Scene::OnWillLeaveScene() {
    GameObject* scene = currentScene.get_if();
    if (!scene) return;
    SetCurtain(scene, true);
    scene->SendMessage("OnWillLeaveScene", engine::Value(), false);
}

// Called once the way out has ended. The scene gets its leave message while it is still active and
// is switched off afterwards.
void Scene::OnDidLeaveScene(GameObject* nextScene) {
    GameObject* scene = currentScene.get_if();
    if (!scene) return;
    scene->SendMessage("OnLeaveScene", engine::Value(), true);
    scene->SetActive(false);
    // Going from A to B records A. Going from A to A records nothing unless allowOverLap is set,
    // and a move started by Back records nothing, or going back would add the scene just left to
    // the history again.
    if (!moveBackward && (allowOverLap || scene != nextScene)) _sceneHistory.Add(scene->name());
    if (onSceneLeaved) onSceneLeaved();
}

// Called by TranslateIn before the way in plays, with currentScene already the new scene. The
// object was switched off when it was registered or last left, so it is activated before it gets
// any message; DoDataExchange goes ahead of OnEnterScene.
void Scene::OnWillEnterScene(const engine::Value& param) {
    GameObject* scene = currentScene.get_if();
    if (!scene) return;
    scene->SetActive(true);
    DR::Debugger::AssertInspector(SceneObjectExtension::GetHandler(*scene));
    scene->SendMessage("DoDataExchange", engine::Value(), true);
    // A change started without a parameter passes the scene's own ObjectParam instead.
    scene->SendMessage("OnEnterScene", param.IsNone() ? ObjectParam(*scene) : param, true);
    engine::Preferences::Save();
    if (onSceneEntered) onSceneEntered();
}

void Scene::OnDidEnterScene() {
    GameObject* scene = currentScene.get_if();
    if (!scene) return;
    scene->SendMessage("OnDidEnterScene", engine::Value(), false);
    // With a popup current by the end of the way in, the scene's curtain is left alone.
    if (!currentPopup.get_if()) SetCurtain(scene, false);
    // Runs once per process: the seconds since startup at the first scene entered are logged and
    // stored as the boot time.
    if (!hasEnteredFirstScene) {
        float seconds = static_cast<float>(engine::Time::realtimeSinceStartup());
        DR::ZeltHelper::logEvent("BootTime", {engine::Value(std::to_string(seconds)), engine::Value(std::string())});
        engine::Preferences::SetFloat("boottime", seconds);
        hasEnteredFirstScene = true;
    }
}

// Picks the transition for a change: the selected one, or the interstitial when an ad may be
// shown. An ad for entering sceneName is asked about first, then one for leaving the current
// scene. A caller with only a scene to leave passes isEnter as false, and its sceneName is then
// not used.
std::shared_ptr<Transition> Scene::CreateTransition(const std::string& sceneName, bool isEnter) {
    if (_transitionDic.empty()) MakeTransitions();
    // While IsRich() holds, the ad manager is not asked at all.
    if (DR::Tillbox::IsRich()) return _transition;
    std::string zone;
    bool interstitial = false;
    if (isEnter && DR::AdManager::IsPossibleToShowInterstitial(sceneName, true)) {
        zone = sceneName;
        interstitial = true;
    } else if (GameObject* scene = currentScene.get_if();
               scene && DR::AdManager::IsPossibleToShowInterstitial(scene->name(), false)) {
        zone = scene->name();
        // The ad now belongs to the scene being left, so the flag passed to SetCond has to change
        // along with the zone.
        isEnter = false;
        interstitial = true;
    }
    if (!interstitial) return _transition;
    // One interstitial object is reused for every ad, so SetCond must set its zone and direction
    // afresh each time. The cast succeeds because MakeTransitions stores an InterstitialTransition
    // under this name.
    auto ad = std::dynamic_pointer_cast<InterstitialTransition>(_transitionDic["Interstitial"]);
    ad->SetCond(zone, isEnter);
    return ad;
}

std::string Scene::TransitionName() {
    // Building the table also selects a transition, so _transition is not null below.
    if (_transitionDic.empty()) MakeTransitions();
    return _transition->Name();
}

// Selects the transition for later changes; one already running keeps its own pointer and is not
// affected. An unregistered name is reported and the selection stays.
void Scene::TransitionName(const std::string& name) {
    if (_transitionDic.empty()) MakeTransitions();
    if (_transition->Name() == name) return;
    auto found = _transitionDic.find(name);
    DR::Debugger::Assert(found != _transitionDic.end(), "'" + name + "' transition not found.");
    if (found == _transitionDic.end()) return;
    _transition = found->second;
    engine::Log::Info("New transition name - " + _transition->Name());
}

// Keys each transition by its own Name(), so the names accepted by TransitionName are those the
// classes return. It also resets the selection to "Fade", which is why callers run it only while
// the table is empty.
void Scene::MakeTransitions() {
    _transitionDic.clear();
    for (std::shared_ptr<Transition> t :
         std::initializer_list<std::shared_ptr<Transition>>{
             std::make_shared<FadeTransition>(), std::make_shared<DelayTransition>(),
             std::make_shared<SpotlightTransition>(), std::make_shared<StarSpotlightTransition>(),
             std::make_shared<HexagonSpotlightTransition>(), std::make_shared<CustomTransition>(),
             std::make_shared<InterstitialTransition>()})
        _transitionDic[t->Name()] = t;
    _transition = _transitionDic["Fade"];
}

// sceneName is not checked here, because the registries that should hold it are filled only after
// the new engine scene has been loaded.
void Scene::ChangeEngineScene(const std::string& uSceneName, const std::string& sceneName, const engine::Value& param,
                              const std::string& loadingScene) {
    ClearQueuePopup();
    ClearPopupStack();
    DR::TaskManager::StartRoutine(CoChangeEngineScene(uSceneName, sceneName, param, loadingScene));
}

// Shows a leaving ad if one is possible, loads the loading scene and then the target engine scene,
// and finally enters sceneName in it. The first load that succeeds also plays the way out of the
// current director scene.
engine::Routine Scene::CoChangeEngineScene(std::string uSceneName, std::string sceneName, engine::Value param,
                                           std::string loadingScene) {
    if (currentScene.get_if()) {
        engine::Routine out = InterstitialOut(CreateTransition("", false));
        co_await std::move(out);
    }
    LoadingProgress = 0;
    // "PASS" means no loading scene. Otherwise it replaces the old engine scene first, with no
    // minimum time, and is itself replaced by the target load below.
    if (loadingScene != "PASS") {
        engine::Routine loading = LoadAdditiveScene(loadingScene, 0);
        co_await std::move(loading);
    }
    engine::Routine load = LoadAdditiveScene(uSceneName, sceneChangeTime * 2);
    co_await std::move(load);
    // A successful load clears currentScene, and that is what makes ChangeTo refill the
    // registries. A failed load returns before clearing it.
    DR::Debugger::Assert(currentScene.get_if() == nullptr, "currentScene must be none after an engine scene load");
    ChangeTo(sceneName, param);
    // With no scene to leave, CoChangeScene plays only the way in, and an interstitial's way in
    // shows no ad. An ad for entering is therefore shown here, provided the routine has already
    // set currentScene.
    if (currentScene.get_if()) {
        engine::Routine out = InterstitialOut(CreateTransition(sceneName, true));
        co_await std::move(out);
    }
}

// Loads an engine scene beside the active one, leaves the current director scene, makes the new
// scene active and unloads the old. The old scene stays until the new one is loaded, so a failed
// load leaves it in place.
engine::Routine Scene::LoadAdditiveScene(std::string sname, float minTranstionSec) {
    engine::Engine& e = engine::Engine::Get();
    engine::Scene* old = &e.ActiveScene();
    auto load = e.LoadSceneAsync(sname, true);
    if (!load) co_return;  // not registered: the engine logged it
    if (minTranstionSec > 0) {
        load->allowSceneActivation = false;
        float timer = 0;
        while (true) {
            timer += static_cast<float>(engine::Time::deltaTime());
            // The slower of elapsed time and real loading decides. With a minimum of 2 seconds,
            // 0.9 seconds gives at most 0.45, and the loop ends at 1.8 seconds at the earliest.
            float a = std::min(timer / minTranstionSec, load->progress);
            if (a >= 0.9f) break;
            // Stretches the range 0 to 0.9 over 0 to 1, so 0.45 shows as about 0.5.
            LoadingProgress = std::clamp(a * 1.11111f, 0.f, 1.f);
            co_await engine::NextFrame();
        }
        load->allowSceneActivation = true;
        LoadingProgress = 1;
    }
    while (!load->isDone) co_await engine::NextFrame();
    engine::Scene* loaded = e.FindScene(sname);
    if (!loaded) {
        engine::Log::Error("nextScene IsValid false");
        co_return;
    }
    if (currentScene.get_if()) {
        if (_transitionDic.empty()) MakeTransitions();
        // Uses the selected transition directly, without CreateTransition, since
        // CoChangeEngineScene has already dealt with the leaving ad.
        engine::Routine out = Transition::TranslateOut(_transition, sceneChangeTime * 0.5f, {});
        co_await std::move(out);
        // Its object belongs to the engine scene about to go, and an empty ref makes the next
        // ChangeTo run Init.
        currentScene = {};
    }
    e.SetActiveScene(loaded);
    // The pool is cleared and running tweens are finished before the old scene is unloaded below.
    LSPool::Clear();
    engine::TweenManager::CompleteAll();
    // Textures and sounds are shared and go with their last user: nothing else to unload.
    if (old != loaded && e.IsLoaded(old) && !old->persistent()) {
        auto unload = e.UnloadSceneAsync(old);
        // The old scene's roots must be gone before the registries are filled from the new one,
        // or two "GameScene" roots are found. A named awaiter: g++ 12 and captured pointers.
        if (unload) {
            auto unloaded = engine::WaitUntil([unload] { return unload->isDone; });
            co_await unloaded;
        }
    }
}

// Answers whether there was a scene to go back to, not whether the change has finished. The name
// is taken off the history before the routine starts.
bool Scene::Back(const engine::Value& param) {
    if (_sceneHistory.empty()) return false;
    moveBackward = true;
    std::optional<std::string> name = _sceneHistory.Pop();
    DR::TaskManager::StartRoutine(CoChangeScene(*name, param));
    return true;
}

void Scene::ShowOverlay(const std::string& overlayName, const engine::Value& param) {
    GameObject* overlay = Registered(_overlayCache, overlayName);
    DR::Debugger::Assert(overlay != nullptr, "'" + overlayName + "' overlay not found.");
    if (!overlay) return;
    overlay->SetActive(true);
    DR::Debugger::AssertInspector(SceneObjectExtension::GetHandler(*overlay));
    overlay->SendMessage("DoDataExchange", engine::Value(), true);
    overlay->SendMessage("OnEnterUIOveray", param.IsNone() ? ObjectParam(*overlay) : param, true);
    SetCurtain(overlay, false);
}

void Scene::CloseOverlay(const std::string& overlayName) {
    GameObject* overlay = Registered(_overlayCache, overlayName);
    DR::Debugger::Assert(overlay != nullptr, "'" + overlayName + "' overlay not found.");
    if (!overlay) return;
    overlay->SendMessage("OnLeaveUIOveray", engine::Value(), true);
    overlay->SetActive(false);
    SetCurtain(overlay, true);
}

// Searches depth first and answers the first match, beginning with go itself even if it is
// inactive. An inactive child is skipped together with everything below it.
GameObject* Scene::FindInChildren(GameObject* go, const std::string& name) {
    if (!go) return nullptr;
    if (go->name() == name) return go;
    for (auto& child : go->children()) {
        if (!child->activeSelf()) continue;
        if (GameObject* found = FindInChildren(child.get(), name)) return found;
    }
    return nullptr;
}

bool Scene::IsSceneRoot(GameObject* go) {
    return HasHandlerTyped<IGameScene>(go);
}

GameObject* Scene::FindSceneRoot(GameObject* go) {
    return FindHandler<IGameScene>(go);
}

namespace {

template <typename Visit>
void ForActive(GameObject& go, const Visit& visit) {
    visit(go);
    for (auto& child : go.children())
        if (child->activeSelf()) ForActive(*child, visit);
}

}  // namespace

// World bounds of the renderers on go and its active descendants. The box starts as a point at
// go's position, so it contains that point too: an object at x 10 with a renderer from 12 to 14
// gives 10 to 14.
engine::Bounds Scene::GetRenderBound(GameObject* go) {
    if (!go) return {};
    engine::Bounds b{go->transform().position(), {}};
    ForActive(*go, [&b](GameObject& o) {
        for (auto& c : o.components())
            if (auto* r = dynamic_cast<engine::Renderer*>(c.get())) b.Encapsulate(r->bounds());
    });
    return b;
}

// Like GetRenderBound but with box colliders included and the centre given relative to go: a box
// from x 10 to 14 around an object at 10 has its centre at 2.
engine::Bounds Scene::GetBound(GameObject* go) {
    if (!go) return {};
    engine::Vector3 origin = go->transform().position();
    engine::Bounds b{origin, {}};
    ForActive(*go, [&b](GameObject& o) {
        for (auto& c : o.components()) {
            if (auto* r = dynamic_cast<engine::Renderer*>(c.get())) b.Encapsulate(r->bounds());
            if (auto* box = dynamic_cast<engine::BoxCollider*>(c.get())) {
                engine::Vector3 centre = o.transform().position() + box->center;
                engine::Vector3 scale = o.transform().lossyScale();
                // A mirrored object has a negative scale, and abs keeps the size positive: 2
                // scaled by -3 gives 6.
                engine::Vector3 size{box->size.x * std::abs(scale.x), box->size.y * std::abs(scale.y),
                                     box->size.z * std::abs(scale.z)};
                b.Encapsulate(engine::Bounds{centre, size});
            }
        }
    });
    b.center = b.center - origin;
    return b;
}

engine::Vector2 Scene::GetCameraSizeInWorldSpace(engine::Camera* cam) {
    if (!cam) return {};
    if (auto* kit = cam->gameObject().GetComponent<engine::ToolkitCamera>()) {
        engine::Rect extents = kit->ScreenExtents();
        return {extents.width, extents.height};
    }
    // orthographicSize is half the view's height, so a size of 5 with an aspect of 0.5 gives 5 by
    // 10.
    float size = cam->orthographicSize;
    return {2 * size * cam->aspect(), 2 * size};
}

// Lays a box collider over the bottom band of the camera's view. A collider already on the camera
// is reused, and its size and centre are overwritten.
void Scene::BlockBanner(engine::Camera* cam) {
    DR::Debugger::Assert(cam != nullptr, "Scene.BlockBanner camera is null");
    if (!cam) return;
    GameObject& go = cam->gameObject();
    auto* box = go.GetComponent<engine::BoxCollider>();
    if (!box) box = go.AddComponent<engine::BoxCollider>();
    box->SetEnabled(true);
    constexpr float kBand = 0.078125f;  // the banner's share of the view's height
    if (auto* kit = go.GetComponent<engine::ToolkitCamera>()) {
        engine::Rect extents = kit->ScreenExtents();
        box->size = {extents.width, extents.height * kBand, 0.1f};
        bool bottomLeft = kit->SettingsRoot().orthographicOrigin == engine::ToolkitCamera::OrthographicOrigin::BottomLeft;
        // The origin decides the centre. For a view 640 high the band is 50, centred at y 25 when
        // the origin is the bottom left corner and at -295 when it is the middle.
        box->center = bottomLeft ? engine::Vector3{extents.width / 2, extents.height * kBand / 2, 1}
                                 : engine::Vector3{0, -extents.height / 2 + extents.height * kBand / 2, 1};
    } else {
        float size = cam->orthographicSize;
        box->size = {2 * size * cam->aspect(), 2 * size * kBand, 0.1f};
        // The factor is 1 minus kBand. With a size of 5 the band is 0.78125 high and centred at
        // -4.609375, so its lower edge meets the view's edge at -5.
        box->center = {0, -0.921875f * size, 1};
    }
}

// The curtain call does not depend on isOn, nor on a camera being found.
void Scene::TurnOnCamera(GameObject* scene, bool isOn) {
    if (!scene) return;
    if (engine::Camera* camera = SceneObjectExtension::FindCameraForObject(*scene)) camera->SetEnabled(isOn);
    SetCurtain(scene, false);
}

bool Scene::SupportsFastBlur() {
    std::string name = engine::SystemInfo::graphicsDeviceName();
    // Lower case makes the search ignore case. The unsigned char parameter matters because tolower
    // is undefined for negative char values.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("adreno") == std::string::npos;
}

}  // namespace OrvModule::SceneDirector
