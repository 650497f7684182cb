#pragma once
// The older scene director: every screen lives under one of three roots ("GameScene", "PopupWnd",
// "UIOverlay") and is reached by named messages. It holds the input lock, the popup stack with its
// queues, the curtains and the back key (Scene.cpp), and the scene change with its transitions,
// history, overlays and engine-scene loads (SceneChange.cpp). A screen member carries an
// IHandlerBase handler, a child "cam" with its camera and a child "curtain" with a box collider.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/core/Routine.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "modules/core/CircularQuene.h"
#include "modules/core/IHandlerBase.h"
#include "screenfw/director/Transition.h"

namespace OrvModule::SceneDirector {

class IGameScene : public IHandlerBase {
  public:
    virtual void OnEnterScene(const engine::Value& param) = 0;
    virtual void OnLeaveScene() = 0;
};
class IPopupWnd : public IHandlerBase {
  public:
    virtual void OnEnterPopup(const engine::Value& param) = 0;
    virtual void OnLeavePopup() = 0;
};
class IUIOverlay : public IHandlerBase {
  public:
    virtual void OnEnterUIOveray(const engine::Value& param) = 0;
    virtual void OnLeaveUIOveray() = 0;
};
class IDirector : public IHandlerBase {};
class IWidget : public IHandlerBase {};

class Scene {
  public:
    using Callback = std::function<void(const engine::Value&)>;

    // One entry of the popup stack, or a follower waiting behind one.
    struct PopupItem {
        engine::Ref<engine::GameObject> popup;
        bool hasShown = false;
        engine::Value param;
        Callback callback;
        std::deque<PopupItem> queue;

        PopupItem(engine::GameObject* popup, engine::Value param, Callback callback)
            : popup(popup), param(std::move(param)), callback(std::move(callback)) {}
        // Copies the four fields, with a queue of its own.
        static PopupItem CopyOf(const PopupItem& item);
        void CopyTo(PopupItem& item) const;
        bool HasNext() const { return !queue.empty(); }
        void Next();
        void Append(PopupItem item) { queue.push_back(std::move(item)); }
    };

    static constexpr const char* kGameSceneName = "GameScene";
    static constexpr const char* kPopupWndName = "PopupWnd";
    static constexpr const char* kUIOverlayName = "UIOverlay";
    static constexpr float ESCAPE_TIME_INTERVAL = 1.0f;

    // The director's state (the scene change fills the scene and overlay registries).
    static inline engine::Ref<engine::GameObject> currentScene;
    static inline engine::Ref<engine::GameObject> currentPopup;
    static inline bool hasEnteredFirstScene = false;
    static inline std::map<std::string, engine::Ref<engine::GameObject>> _sceneCache;
    static inline std::map<std::string, engine::Ref<engine::GameObject>> _popupCache;
    static inline std::map<std::string, engine::Ref<engine::GameObject>> _overlayCache;
    static inline std::vector<PopupItem> _popupStack;  // back = top
    static inline float popupBaseDepth = 0;
    static inline float sceneChangeTime = 1;
    static inline float passTime = 0;
    static inline bool moveBackward = false;
    static inline bool allowOverLap = true;
    static inline std::function<void()> onSceneEntered, onSceneLeaved, onPopupOpened, onPopupClosed;
    static inline float LoadingProgress = 0;
    static inline Core::CircularQuene<std::string> _sceneHistory{10};
    static inline std::shared_ptr<Transition> _transition;
    static inline std::map<std::string, std::shared_ptr<Transition>> _transitionDic;
    static inline bool IsLocked = false;
    static inline bool IsPopupClosing = false;
    static inline int PopupShowAnimationCount = 0;

    // Back to the state of a fresh process (tests, and a restart of the screens).
    static void Reset();

    // Fills the three registries from the roots in the loaded scenes; popups open above the
    // deepest scene or overlay camera.
    static void Init();
    template <typename T>
    static void InitCache(const std::string& objName, std::map<std::string, engine::Ref<engine::GameObject>>& dict,
                          const std::function<void(engine::GameObject&)>& eachAction) {
        InitCacheWhere(objName, dict, eachAction, [](engine::GameObject& o) { return HasComponent<T>(o); });
    }

    // Shows a registered scene through the current transition; the scene left goes to the history.
    static void ChangeTo(const std::string& sceneName, const engine::Value& param = {});
    static engine::Routine CoChangeScene(std::string sceneName, engine::Value param);
    // Loads an engine scene (after a loading scene, unless that is "PASS") and enters one of its scenes.
    static void ChangeEngineScene(const std::string& uSceneName, const std::string& sceneName,
                                  const engine::Value& param = {}, const std::string& loadingScene = "PASS");
    static engine::Routine CoChangeEngineScene(std::string uSceneName, std::string sceneName, engine::Value param,
                                               std::string loadingScene);
    static engine::Routine LoadAdditiveScene(std::string sname, float minTranstionSec);
    // False, changing nothing, with an empty history.
    static bool Back(const engine::Value& param = {});
    static void ClearHistory() { _sceneHistory.clear(); }
    static void AddHistory(const std::string& name) { _sceneHistory.Add(name); }

    static void ShowOverlay(const std::string& overlayName, const engine::Value& param = {});
    static void CloseOverlay(const std::string& overlayName);

    static void OnWillLeaveScene();
    static void OnDidLeaveScene(engine::GameObject* nextScene);
    static void OnWillEnterScene(const engine::Value& param);
    static void OnDidEnterScene();

    static std::shared_ptr<Transition> CreateTransition(const std::string& sceneName, bool isEnter);
    static std::string TransitionName();
    static void TransitionName(const std::string& name);
    static float SceneChangeTime() { return sceneChangeTime; }
    static void SceneChangeTime(float seconds) { sceneChangeTime = seconds < 0 ? 0 : seconds; }

    // Utilities over screen members.
    static engine::GameObject* FindInChildren(engine::GameObject* go, const std::string& name);
    static bool IsSceneRoot(engine::GameObject* go);
    static engine::GameObject* FindSceneRoot(engine::GameObject* go);
    template <typename T>
    static bool HasHandlerTyped(engine::GameObject* go) {
        return GetHandlerTyped<T>(go) != nullptr;
    }
    template <typename T>
    static T* GetHandlerTyped(engine::GameObject* go) {
        if (!go) return nullptr;
        for (auto& c : go->components())
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    static engine::GameObject* FindHandler(engine::GameObject* go) {
        for (engine::GameObject* o = go; o; o = o->parent())
            if (HasHandlerTyped<T>(o)) return o;
        return nullptr;
    }
    static engine::Bounds GetRenderBound(engine::GameObject* go);
    static engine::Bounds GetBound(engine::GameObject* go);
    static engine::Vector2 GetCameraSizeInWorldSpace(engine::Camera* cam);
    // A collider over the bottom band of the camera's view, where the banner ad sits.
    static void BlockBanner(engine::Camera* cam);
    static void TurnOnCamera(engine::GameObject* scene, bool isOn);
    static bool SupportsFastBlur();
    // The member itself as a message argument, for a change or popup given no parameter.
    static engine::Value ObjectParam(engine::GameObject& o);

    static void Lock() { Lock(false, ""); }
    static void Lock(bool enableCurtain) { Lock(enableCurtain, "Loading..."); }
    static void Lock(const std::string& message) { Lock(true, message); }
    static void Lock(const char* message) { Lock(true, std::string(message)); }
    static void Lock(bool enableCurtain, const std::string& message);
    static void Unlock();

    // False, after the assertion, for a name that is not registered: nothing opens.
    static bool ShowPopup(const std::string& popupName, const engine::Value& param = {}, Callback onClose = {});
    static void QueuePopup(const std::string& popupName, const engine::Value& param = {}, Callback onClose = {});
    // Refused (false) while a show or close runs, with nothing open, or for a name that is not
    // the top popup's.
    static bool ClosePopup(const std::string& popupName, const engine::Value& param = {});
    static bool IsPopupOpen() { return currentPopup.get_if() != nullptr; }
    static bool IsPopupOpen(const std::string& popupName);
    static engine::GameObject* CurrentScene() { return currentScene.get_if(); }
    static engine::GameObject* CurrentPopup() { return currentPopup.get_if(); }
    static bool IsPopupShowing() { return PopupShowAnimationCount > 0; }

    // To the scene, the active stacked popups from the top down and the active overlays that
    // carry a T; answers whether any was sent to.
    template <typename T>
    static bool SendMessage(const std::string& messageName, const engine::Value& param, bool required) {
        return SendMessageWhere(messageName, param, required,
                                [](engine::GameObject& o) { return HasComponent<T>(o); });
    }

    static bool RegistPopup(engine::GameObject* popupRoot);

    static engine::Camera* SceneCamera();
    static engine::Camera* PopupCamera();
    static engine::Camera* TopOverlayCamera();
    static engine::Camera* GetCamera(engine::GameObject* sceneMember);
    static engine::GameObject* GetCurtain(engine::GameObject* sceneMember);
    static void SetCurtain(engine::GameObject* sceneMember, bool isOn);

    static bool EnableAndroidEscapeEvent() { return escapeSubscribed_; }
    static void EnableAndroidEscapeEvent(bool value);
    static void OnAndroidEscape();
    static void Escape();

    static void ClearQueuePopup();
    static void ClearPopupStack();

  private:
    static void InitCacheWhere(const std::string& objName, std::map<std::string, engine::Ref<engine::GameObject>>& dict,
                               const std::function<void(engine::GameObject&)>& eachAction,
                               const std::function<bool(engine::GameObject&)>& carries);
    static void MakeTransitions();

    template <typename T>
    static bool HasComponent(engine::GameObject& o) {
        for (auto& c : o.components())
            if (dynamic_cast<T*>(c.get())) return true;
        return false;
    }
    static bool SendMessageWhere(const std::string& messageName, const engine::Value& param, bool required,
                                 const std::function<bool(engine::GameObject&)>& carries);
    static void CurtainBelowPopups(bool isOn);
    static void InternalShow(PopupItem& item, engine::GameObject* prevPopup);
    static void InternalClose(engine::GameObject* popup, std::function<void()> completion);
    static void ShowInterstitialWithSceneLock(engine::GameObject* popup, bool isEnter,
                                              std::function<void(bool)> interstitialClose,
                                              std::function<void()> refused);

    static inline bool escapeSubscribed_ = false;
    static inline engine::Subscription escapeSubscription_;
};

}  // namespace OrvModule::SceneDirector
