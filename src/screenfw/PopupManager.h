#pragma once
// The popups of the game, opened by name over the current page and closed from the top. Popups are
// registered by their popup parent; every open request may carry a parameter for the enter callbacks
// and a close callback that receives the result the popup closes with. A request can also queue
// behind the popup on top, to open when that one has closed. One popup change (an open or a close,
// animation included) runs at a time; a change without animation ends inside its call. Each open
// popup's layers sit one above the highest order of the popup under it. All state is process-wide.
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
    // Opens now when no popup is open, else once every request already waiting behind the top
    // popup has had its turn.
    static void Queue(const std::string& name, const engine::Value& param = engine::Value(),
                      CloseCallback closeCallback = nullptr);
    // Closes the top popup with a result; ignored while a change runs, reported when none is open.
    static void Close(const engine::Value& param = engine::Value());
    // Closes the lowest open popup of that name; ignored while a change runs, reported when no
    // open popup has it.
    static void CloseByName(const std::string& name, const engine::Value& param = engine::Value());
    // Closes every open popup from the top, side by side.
    static void CloseAll(const engine::Value& param = engine::Value());

    // The top popup; none when no popup is open.
    static PopupHandler* CurrentPopup();
    static bool IsChanging() { return isChanging; }
    // One animation for the popups it answers for; not owned, none by default.
    static IGlobalPopupAnimation* GlobalAnimation();
    static void GlobalAnimation(IGlobalPopupAnimation* animation);
    static int GetPopupStackCount();
    // The open popups' names, bottom first.
    static std::vector<std::string> StackNames();

    // Called by the popup parent: a name already registered keeps its first popup (false).
    static bool Add(const std::string& popupName, PopupHandler* popup);
    static void Remove(const std::string& popupName);
    static bool Has(const std::string& popupName);
    // Forgets the open popups and every waiting request (the top one hears that it leaves, and
    // stays shown) and any change under way.
    static void Clear();
    // Empties the registry.
    static void ClearPopups();
    static int GetPopupCount();

  private:
    struct PopupItem {
        engine::Ref<PopupHandler> popup;
        engine::Value param;
        CloseCallback closeCallback;
        std::shared_ptr<PopupItem> nextPopupItem;  // the first request waiting behind this one
    };
    using Item = std::shared_ptr<PopupItem>;

    static PopupHandler* Find(const std::string& name);
    static Item MakeItem(PopupHandler* popup, const engine::Value& param, CloseCallback closeCallback);
    static bool ShowItem(Item item);
    static void QueueItem(Item item);
    static void StartClose(Item item, const engine::Value& param, bool ownBackKeyEntry);
    static engine::Routine CoShow(Item item);
    static engine::Routine CoClose(Item item, engine::Value param, bool ownBackKeyEntry);
    static IPopupAnimation* AnimationFor(PopupHandler* popup, bool in);
    // A popup destroyed with its scene is no longer open.
    static void DropDeadItems();

    static inline bool isChanging = false;
    static inline std::vector<std::pair<std::string, engine::Ref<PopupHandler>>> popups;
    static inline std::vector<Item> popupStack;  // bottom first
    static inline IGlobalPopupAnimation* globalAnimation = nullptr;
    static inline engine::Ref<engine::Component> globalAnimationOwner;
    static inline bool globalAnimationIsComponent = false;
};
