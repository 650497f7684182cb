#pragma once
// The older scene director: every screen lives under one of three roots ("GameScene", "PopupWnd",
// "UIOverlay") and is reached by named messages. This half holds the director's state, the input
// lock, the popup stack with its queues, the curtains and the back key. A screen member carries an
// IHandlerBase handler, a child "cam" with its camera and a child "curtain" with a box collider.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/BoxCollider.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Value.h"
#include "engine/render/Camera.h"
#include "modules/core/IHandlerBase.h"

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
    static inline bool IsLocked = false;
    static inline bool IsPopupClosing = false;
    static inline int PopupShowAnimationCount = 0;

    // Back to the state of a fresh process (tests, and a restart of the screens).
    static void Reset();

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
