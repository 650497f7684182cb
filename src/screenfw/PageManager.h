#pragma once
// The pages of the game: at most one is current. A change leaves the current page (callbacks,
// out-transition, hidden, off the bottom of the back-key stack), then enters the named one (shown,
// callbacks around the in-transition, onto the bottom of the back-key stack). One change runs at a
// time; a change requested meanwhile is dropped. Without a transition a change ends inside its
// call. All state is process-wide.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"
#include "screenfw/IHandler.h"
#include "screenfw/PageHandler.h"

class PageManager {
  public:
    // A name no page parent registered is reported ("PAGE NOT EXIST: NAME") and nothing changes.
    static void Change(const std::string& name, const engine::Value& param = engine::Value());
    // The same without the transition.
    static void ChangeImmediate(const std::string& name, const engine::Value& param = engine::Value());

    static PageHandler* CurrentPage() { return currentPage.get_if(); }
    static bool IsChanging() { return isChanging; }
    static IPageTransition* Transition() { return transition.get(); }
    static void Transition(std::shared_ptr<IPageTransition> value) { transition = std::move(value); }

    // Called by the page parent; a name already registered keeps its first page (false).
    static bool Add(const std::string& pageName, PageHandler* page);
    static void Remove(const std::string& pageName);
    static int GetPageCount();
    // The current page hears that it leaves and is forgotten (still shown, still on the back-key
    // stack); a change under way is forgotten too.
    static void Clear();

  private:
    static void StartChange(const std::string& name, const engine::Value& param, bool enableTransition);
    static engine::Routine CoChange(engine::Ref<PageHandler> next, engine::Value param, bool enableTransition);
    static PageHandler* Find(const std::string& name);

    static inline bool isChanging = false;
    static inline engine::Ref<PageHandler> currentPage;
    static inline std::shared_ptr<IPageTransition> transition;
    static inline std::vector<std::pair<std::string, engine::Ref<PageHandler>>> pages;
};
