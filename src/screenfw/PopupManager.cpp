/*
 * Runs each opening and closing as a routine over one shared stack, with a registry that turns
 * names into popups. A request becomes an item that holds the popup, its parameter, its close
 * callback and the requests waiting behind it; it joins the stack as it opens and leaves it before
 * its closing starts. isChanging turns away other opens and closes, and is lowered before the
 * close callback so that the callback can open a popup. A popup can be destroyed during a callback
 * or a wait, so its reference is read again after each.
 */
#include "screenfw/PopupManager.h"

#include <algorithm>
#include <utility>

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
    engine::Guard(std::string("PopupManager ") + what, std::forward<F>(f));
}

}  // namespace

PopupHandler* PopupManager::Find(const std::string& name) {
    for (auto& [key, popup] : popups)
        if (key == name) return popup.get_if();
    return nullptr;
}

bool PopupManager::Has(const std::string& popupName) {
    return Find(popupName) != nullptr;
}

PopupManager::Item PopupManager::MakeItem(PopupHandler* popup, const engine::Value& param,
                                          CloseCallback closeCallback) {
    return std::make_shared<PopupItem>(
        PopupItem{engine::Ref<PopupHandler>(popup), param, std::move(closeCallback), nullptr});
}

bool PopupManager::Show(const std::string& name, const engine::Value& param, CloseCallback closeCallback) {
    PopupHandler* popup = Find(name);
    if (!popup) {
        engine::Log::Error("POPUP NOT EXIST: " + name);
        return false;
    }
    return ShowItem(MakeItem(popup, param, std::move(closeCallback)));
}

bool PopupManager::ShowItem(Item item) {
    if (isChanging) {
        engine::Log::Warning("Popup IsChanging");
        return false;
    }
    PopupHandler* popup = item->popup.get_if();
    if (!popup) {
        engine::Log::Error("PopupManager.Show : the popup has gone");
        return false;
    }
    if (popup->IsActive()) {
        engine::Log::Warning("Target Popup is Active Already.");
        return false;
    }
    ScreenChanges::InstallScriptCheck();
    RoutineWorker::DoRoutine(CoShow(std::move(item)));
    return true;
}

void PopupManager::Queue(const std::string& name, const engine::Value& param, CloseCallback closeCallback) {
    PopupHandler* popup = Find(name);
    if (!popup) {
        engine::Log::Error("POPUP NOT EXIST: " + name);
        return;
    }
    QueueItem(MakeItem(popup, param, std::move(closeCallback)));
}

void PopupManager::QueueItem(Item item) {
    DropDeadItems();
    if (popupStack.empty()) {
        ShowItem(std::move(item));
        return;
    }
    // Requests wait in a chain. With A open and B and C waiting, last walks from A over B to C and
    // the new one hangs on C; when A closes, B opens with C still behind it.
    PopupItem* last = popupStack.back().get();
    while (last->nextPopupItem) last = last->nextPopupItem.get();
    last->nextPopupItem = std::move(item);
}

IPopupAnimation* PopupManager::AnimationFor(PopupHandler* popup, bool in) {
    // The global animation is asked for each direction apart, so it may open a popup whose closing
    // is left to the popup's own animation. Null means the change does not wait.
    if (IGlobalPopupAnimation* global = GlobalAnimation()) {
        const std::string& name = popup->GetName();
        if (in ? global->CanAnimateIn(name) : global->CanAnimateOut(name)) return global;
    }
    return popup->GetAnimation();
}

engine::Routine PopupManager::CoShow(Item item) {
    // 1. the three locks
    isChanging = true;
    ScreenChanges::RaiseLocks();
    PopupHandler* popup = item->popup.get_if();
    // 2. above the popup on top, before joining the stack
    DropDeadItems();
    // If the highest layer below is at 5, the value is 6, and layers that began at 0 and 2 go to 6
    // and 8. This must come before the push, or the popup would be measured against itself.
    PopupHandler* below = popupStack.empty() ? nullptr : popupStack.back()->popup.get_if();
    popup->AddSortingOrder(below ? below->GetSortingOrder() + 1 : 1);
    // 3.
    popupStack.push_back(item);
    // 4. told while still hidden, 5. then shown
    Call("OnWillEnter", [popup, &item] { popup->OnWillEnter(item->param); });
    if ((popup = item->popup.get_if())) popup->Show();
    // 6. the open animation
    if (IPopupAnimation* animation = popup ? AnimationFor(popup, true) : nullptr)
        co_await ScreenChanges::Await(animation->AnimationIn(), "PopupManager animation");
    // 7.
    if ((popup = item->popup.get_if())) {
        Call("OnDidEnter", [popup, &item] { popup->OnDidEnter(item->param); });
        if (item->popup) ScreenTrace::PopupOpen(item->popup->GetName());
    }
    // 8.-10.
    isChanging = false;
    if ((popup = item->popup.get_if()))
        if (auto* escape = EscapeButtonHandler::Instance()) escape->PushListener(popup);
    ScreenChanges::LowerLocks();
}

void PopupManager::Close(const engine::Value& param) {
    if (isChanging) return;
    DropDeadItems();
    if (popupStack.empty()) {
        engine::Log::Error("PopupManager.Close : no popup is open.");
        return;
    }
    // Off the stack before the routine starts, so CurrentPopup already gives the popup below while
    // this one animates out.
    Item item = std::move(popupStack.back());
    popupStack.pop_back();
    StartClose(std::move(item), param, false);
}

void PopupManager::CloseByName(const std::string& name, const engine::Value& param) {
    if (isChanging) return;
    DropDeadItems();
    auto found = std::find_if(popupStack.begin(), popupStack.end(),
                              [&name](const Item& item) { return item->popup->GetName() == name; });
    if (found == popupStack.end()) {
        engine::Log::Error("PopupManager.CloseByName : no open popup is named " + name);
        return;
    }
    Item item = std::move(*found);
    popupStack.erase(found);
    // Its own back-key entry goes, not the top one: the popups above it keep theirs.
    StartClose(std::move(item), param, true);
}

void PopupManager::CloseAll(const engine::Value& param) {
    if (isChanging) return;
    DropDeadItems();
    // The popups open now, from the top; one opened by a close callback meanwhile stays.
    std::vector<Item> closing(popupStack.rbegin(), popupStack.rend());
    for (Item& item : closing) {
        // Looked up again because a close callback run in an earlier turn may have closed it
        // already. Items are compared by pointer, so the same popup opened anew is a different
        // item and stays open.
        auto at = std::find(popupStack.begin(), popupStack.end(), item);
        if (at == popupStack.end()) continue;
        popupStack.erase(at);
        StartClose(std::move(item), param, false);
    }
}

void PopupManager::StartClose(Item item, const engine::Value& param, bool ownBackKeyEntry) {
    ScreenChanges::InstallScriptCheck();
    RoutineWorker::DoRoutine(CoClose(std::move(item), param, ownBackKeyEntry));
}

// The parameters must be values: when the animation waits, the routine goes on after Close has
// returned, and a reference to the caller's result could dangle. A popup destroyed on the way
// skips its own steps, but the locks, the close callback and the waiting request are still dealt
// with.
engine::Routine PopupManager::CoClose(Item item, engine::Value param, bool ownBackKeyEntry) {
    // 1.
    isChanging = true;
    ScreenChanges::RaiseLocks();
    PopupHandler* popup = item->popup.get_if();
    // 2.
    if (popup) Call("OnWillLeave", [popup] { popup->OnWillLeave(); });
    // 3. the close animation
    if (IPopupAnimation* animation = (popup = item->popup.get_if()) ? AnimationFor(popup, false) : nullptr)
        co_await ScreenChanges::Await(animation->AnimationOut(), "PopupManager animation");
    // Kept for the trace below, since OnDidLeave may destroy the popup; it stays empty, and
    // nothing is traced, if the popup went earlier.
    std::string name;
    if ((popup = item->popup.get_if())) {
        name = popup->GetName();
        // 4.-6.
        Call("OnDidLeave", [popup] { popup->OnDidLeave(); });
        if ((popup = item->popup.get_if())) {
            popup->ResetSortingOrder();
            popup->Hide();
        }
    }
    // 7. the back-key entry
    if (auto* escape = EscapeButtonHandler::Instance()) {
        if (!ownBackKeyEntry)
            escape->PopListener();
        else if (PopupHandler* own = item->popup.get_if())
            escape->RemoveListener(own);
    }
    // 8.
    isChanging = false;
    ScreenChanges::LowerLocks();
    if (!name.empty()) ScreenTrace::PopupClosed(name, param);
    // 9. the result goes to the opener
    if (item->closeCallback) Call("close callback", [&item, &param] { item->closeCallback(param); });
    // 10. the request waiting behind it
    if (Item next = std::move(item->nextPopupItem)) {
        // True when the callback has begun to open an animated popup: the request then waits
        // behind that one. If the callback's popup opened without animation, the flag is down
        // again and this request opens above it at once.
        if (isChanging)
            QueueItem(std::move(next));
        else
            ShowItem(std::move(next));
    }
}

void PopupManager::DropDeadItems() {
    // Run before the stack is read, so that each item left has a live popup. An erased item takes
    // its waiting requests with it, and its close callback is not called.
    std::erase_if(popupStack, [](const Item& item) { return !item->popup; });
}

PopupHandler* PopupManager::CurrentPopup() {
    DropDeadItems();
    return popupStack.empty() ? nullptr : popupStack.back()->popup.get_if();
}

int PopupManager::GetPopupStackCount() {
    DropDeadItems();
    return static_cast<int>(popupStack.size());
}

std::vector<std::string> PopupManager::StackNames() {
    DropDeadItems();
    std::vector<std::string> names;
    for (const Item& item : popupStack) names.push_back(item->popup->GetName());
    return names;
}

IGlobalPopupAnimation* PopupManager::GlobalAnimation() {
    // The owner reference tells when an animation that is a component has been destroyed, before
    // the raw pointer is handed out. An object of another kind is not watched, so whoever set it
    // must set null before it dies.
    if (globalAnimationIsComponent && !globalAnimationOwner) return nullptr;
    return globalAnimation;
}

void PopupManager::GlobalAnimation(IGlobalPopupAnimation* animation) {
    globalAnimation = animation;
    auto* component = dynamic_cast<engine::Component*>(animation);
    globalAnimationIsComponent = component != nullptr;
    globalAnimationOwner = component;
}

bool PopupManager::Add(const std::string& popupName, PopupHandler* popup) {
    auto found = std::find_if(popups.begin(), popups.end(), [&](const auto& e) { return e.first == popupName; });
    // An entry left by a destroyed popup does not block the name; it is replaced.
    if (found != popups.end() && found->second) {
        engine::Log::Error("PopupManager.Add : a popup named " + popupName + " is registered already.");
        return false;
    }
    if (found != popups.end()) popups.erase(found);
    popups.emplace_back(popupName, engine::Ref<PopupHandler>(popup));
    return true;
}

void PopupManager::Remove(const std::string& popupName) {
    std::erase_if(popups, [&](const auto& e) { return e.first == popupName; });
}

void PopupManager::Clear() {
    if (PopupHandler* top = CurrentPopup()) {
        Call("OnWillLeave", [top] { top->OnWillLeave(); });
        if ((top = CurrentPopup())) Call("OnDidLeave", [top] { top->OnDidLeave(); });
    }
    // The stack is dropped without closing anything: close callbacks do not run, sorting orders
    // are not reset and back-key entries are not taken off.
    popupStack.clear();
    isChanging = false;
}

void PopupManager::ClearPopups() {
    popups.clear();
}

int PopupManager::GetPopupCount() {
    std::erase_if(popups, [](const auto& e) { return !e.second; });
    return static_cast<int>(popups.size());
}
