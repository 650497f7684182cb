/*
 * Changes pages in one routine, with the leave of the old page finished before the new one is
 * shown. Change and ChangeImmediate differ only in the flag that lets CoChange wait for the
 * transitions. StartChange refuses a request during a change and checks the name before CoChange
 * takes the locks. Pages are held by Ref, because a callback or a wait can outlast them.
 */
#include "screenfw/PageManager.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "modules/utility/ScreenLock.h"
#include "screenfw/EscapeButtonHandler.h"
#include "screenfw/RoutineWorker.h"
#include "screenfw/ScreenChanges.h"
#include "screenfw/ScreenTrace.h"

namespace {

template <typename F>
void Call(const char* what, F&& f) {
    engine::Guard(std::string("PageManager ") + what, std::forward<F>(f));
}

}  // namespace

// The search stops at the first match even if that page has gone, which is enough because Add
// keeps one entry per name.
PageHandler* PageManager::Find(const std::string& name) {
    for (auto& [key, page] : pages)
        if (key == name) return page.get_if();
    return nullptr;
}

void PageManager::Change(const std::string& name, const engine::Value& param) {
    StartChange(name, param, true);
}

void PageManager::ChangeImmediate(const std::string& name, const engine::Value& param) {
    StartChange(name, param, false);
}

void PageManager::StartChange(const std::string& name, const engine::Value& param, bool enableTransition) {
    // A request made during a change is dropped, not queued.
    if (isChanging) return;
    // Looked up before anything changes: an unknown name must not leave the old page gone and
    // every lock held.
    PageHandler* next = Find(name);
    if (!next) {
        engine::Log::Error("PAGE NOT EXIST: " + name);
        return;
    }
    ScreenChanges::InstallScriptCheck();
    RoutineWorker::DoRoutine(CoChange(engine::Ref<PageHandler>(next), param, enableTransition));
}

// The page reference and the parameter are taken by value, since the routine can outlive the
// arguments of the call that started it. With enableTransition false no wait is reached, so the
// whole change runs in one go.
engine::Routine PageManager::CoChange(engine::Ref<PageHandler> next, engine::Value param, bool enableTransition) {
    // 1. the three locks, flag first
    isChanging = true;
    ScreenChanges::RaiseLocks();
    // 2. the old page leaves
    if (PageHandler* old = currentPage.get_if()) {
        engine::Ref<PageHandler> oldRef(old);
        Call("OnWillLeave", [old] { old->OnWillLeave(); });
        // The page is checked again here because OnWillLeave may have destroyed it; the next line
        // repeats the check after the wait.
        if (enableTransition && transition && oldRef) co_await ScreenChanges::Await(transition->TransitionOut(old), "PageManager transition");
        if (PageHandler* leaving = oldRef.get_if()) {
            Call("OnDidLeave", [leaving] { leaving->OnDidLeave(); });
            // OnDidLeave still sees the page shown; it is hidden only afterwards.
            if (oldRef) leaving->Hide();
            // The bottom entry of the back-key stack, which is the old page's own.
            if (auto* escape = EscapeButtonHandler::Instance()) escape->RemoveListener(leaving);
        }
    }
    // 3. the new page becomes current
    PageHandler* page = next.get_if();
    // If the new page went while the old one was leaving, this becomes null and the error branch
    // below is taken.
    currentPage = page;
    if (page) {
        // 4.-5. shown, then told
        page->Show();
        Call("OnWillEnter", [page, &param] { page->OnWillEnter(param); });
        // 6. the in-transition
        if (enableTransition && transition && next) co_await ScreenChanges::Await(transition->TransitionIn(page), "PageManager transition");
        // The assignment is intended: it fetches the page again after the wait and skips the rest
        // if it has gone.
        if ((page = next.get_if())) {
            // 7. the bottom of the back-key stack
            if (auto* escape = EscapeButtonHandler::Instance()) escape->Insert(0, page);
            // 8.
            Call("OnDidEnter", [page, &param] { page->OnDidEnter(param); });
            // Asked once more, because OnDidEnter may have destroyed the page.
            if (next) ScreenTrace::Page(next->GetName(), param);
        }
    } else {
        engine::Log::Error("PageManager.Change : the page went before it could enter");
    }
    // 9. the locks, in the same order
    isChanging = false;
    // Both branches above end here, so a page that went before entering does not leave the locks
    // raised.
    ScreenChanges::LowerLocks();
}

bool PageManager::Add(const std::string& pageName, PageHandler* page) {
    auto found = std::find_if(pages.begin(), pages.end(), [&](const auto& e) { return e.first == pageName; });
    if (found != pages.end() && found->second) {
        engine::Log::Error("PageManager.Add : a page named " + pageName + " is registered already.");
        return false;
    }
    // Only an entry whose page has gone gets this far, and the new page takes over its name.
    if (found != pages.end()) pages.erase(found);
    pages.emplace_back(pageName, engine::Ref<PageHandler>(page));
    return true;
}

void PageManager::Remove(const std::string& pageName) {
    std::erase_if(pages, [&](const auto& e) { return e.first == pageName; });
}

// Entries of destroyed pages are dropped before counting, so the list may shrink.
int PageManager::GetPageCount() {
    std::erase_if(pages, [](const auto& e) { return !e.second; });
    return static_cast<int>(pages.size());
}

// Sends the current page its leave callbacks with no transition between them, then forgets it. The
// list of registered pages is kept.
void PageManager::Clear() {
    if (PageHandler* page = currentPage.get_if()) {
        Call("OnWillLeave", [page] { page->OnWillLeave(); });
        // Fetched again, since OnWillLeave may have destroyed the page.
        if ((page = currentPage.get_if())) Call("OnDidLeave", [page] { page->OnDidLeave(); });
        currentPage = nullptr;
    }
    isChanging = false;
}
