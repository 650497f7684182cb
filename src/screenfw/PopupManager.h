#pragma once
// The popups of the game, opened by name over the current page and closed from the top. Popups are
// registered by their popup parent; every open request may carry a parameter for the enter callbacks
// and a close callback that receives the result the popup closes with. One popup change (an open or
// a close, animation included) runs at a time; a change without animation ends inside its call.
// All state is process-wide.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "screenfw/PopupHandler.h"

class PopupManager {
  public:
    using CloseCallback = std::function<void(const engine::Value&)>;

    // Opens the registered popup; false when the request was dropped (a change runs, the popup is
    // open already, or no popup has that name), and then the close callback never runs.
    static bool Show(const std::string& name) { return Show(name, engine::Value(), nullptr); }
    static bool Show(const std::string& name, const engine::Value& param) {
        return Show(name, param, nullptr);
    }
    static bool Show(const std::string& name, CloseCallback closeCallback) {
        return Show(name, engine::Value(), std::move(closeCallback));
    }
    static bool Show(const std::string& name, const engine::Value& param, CloseCallback closeCallback);
    // Closes the top popup with a result; ignored while a change runs or when no popup is open.
    static void Close(const engine::Value& param = engine::Value());
    // The top popup; none when no popup is open.
    static PopupHandler* CurrentPopup();
    static bool IsChanging() { return isChanging; }
    static int GetPopupStackCount();

    // Called by the popup parent: a name already registered keeps its first popup.
    static void Add(const std::string& popupName, PopupHandler* popup);
    static void Remove(const std::string& popupName);
    // Forgets the open popups (the top one hears that it leaves) and any change under way.
    static void Clear();
    // Empties the registry.
    static void ClearPopups();
    static int GetPopupCount();

  private:
    struct PopupItem {
        engine::Ref<PopupHandler> popup;
        engine::Value param;
        CloseCallback closeCallback;
    };
    static engine::Routine CoShow(std::shared_ptr<PopupItem> item);
    static engine::Routine CoClose(std::shared_ptr<PopupItem> item, engine::Value param);
    // A popup destroyed with its scene is no longer open.
    static void DropDeadItems();

    static inline bool isChanging = false;
    static inline std::vector<std::pair<std::string, engine::Ref<PopupHandler>>> popups;
    static inline std::vector<std::shared_ptr<PopupItem>> popupStack;  // bottom first
};
