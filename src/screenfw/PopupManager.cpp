#include "screenfw/PopupManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "modules/core/ScreenLock.h"
#include "platform/TaskManager.h"

using OrvModule::Core::ScreenLock;

namespace {

template <typename List>
auto FindName(List& list, const std::string& name) {
    return std::find_if(list.begin(), list.end(), [&name](const auto& entry) { return entry.first == name; });
}

}  // namespace

bool PopupManager::Show(const std::string& name, const engine::Value& param, CloseCallback closeCallback) {
    auto found = FindName(popups, name);
    if (found == popups.end() || !found->second) {
        engine::Log::Error("POPUP NOT EXIST: " + name);
        return false;
    }
    if (isChanging) {
        engine::Log::Warning("Popup IsChanging");
        return false;
    }
    PopupHandler* popup = found->second.get();
    if (popup->IsActive()) {
        engine::Log::Warning("Target Popup is Active Already.");
        return false;
    }
    auto item = std::make_shared<PopupItem>(
        PopupItem{engine::Ref<PopupHandler>(popup), param, std::move(closeCallback)});
    TaskManager::StartRoutine(CoShow(std::move(item)));
    return true;
}

engine::Routine PopupManager::CoShow(std::shared_ptr<PopupItem> item) {
    isChanging = true;
    ScreenLock::Lock();
    popupStack.push_back(item);
    item->popup->OnWillEnter(item->param);
    item->popup->Show();
    if (IPopupAnimation* animation = item->popup->GetAnimation()) co_await animation->AnimationIn();
    if (PopupHandler* popup = item->popup.get_if()) popup->OnDidEnter(item->param);
    isChanging = false;
    ScreenLock::Unlock();
}

void PopupManager::Close(const engine::Value& param) {
    if (isChanging) return;
    DropDeadItems();
    if (popupStack.empty()) {
        engine::Log::Error("PopupManager.Close : no popup is open.");
        return;
    }
    std::shared_ptr<PopupItem> item = std::move(popupStack.back());
    popupStack.pop_back();
    TaskManager::StartRoutine(CoClose(std::move(item), param));
}

engine::Routine PopupManager::CoClose(std::shared_ptr<PopupItem> item, engine::Value param) {
    isChanging = true;
    ScreenLock::Lock();
    item->popup->OnWillLeave();
    if (IPopupAnimation* animation = item->popup->GetAnimation()) co_await animation->AnimationOut();
    if (PopupHandler* popup = item->popup.get_if()) {
        popup->OnDidLeave();
        popup->Hide();
    }
    isChanging = false;
    ScreenLock::Unlock();
    if (item->closeCallback) item->closeCallback(param);
}

void PopupManager::DropDeadItems() {
    std::erase_if(popupStack, [](const std::shared_ptr<PopupItem>& item) { return !item->popup; });
}

PopupHandler* PopupManager::CurrentPopup() {
    DropDeadItems();
    return popupStack.empty() ? nullptr : popupStack.back()->popup.get_if();
}

int PopupManager::GetPopupStackCount() {
    DropDeadItems();
    return static_cast<int>(popupStack.size());
}

void PopupManager::Add(const std::string& popupName, PopupHandler* popup) {
    auto found = FindName(popups, popupName);
    if (found != popups.end() && found->second) {
        engine::Log::Error("PopupManager.Add : a popup named " + popupName + " is registered already.");
        return;
    }
    if (found != popups.end()) popups.erase(found);
    popups.emplace_back(popupName, engine::Ref<PopupHandler>(popup));
}

void PopupManager::Remove(const std::string& popupName) {
    if (auto found = FindName(popups, popupName); found != popups.end()) popups.erase(found);
}

void PopupManager::Clear() {
    if (PopupHandler* top = CurrentPopup()) {
        top->OnWillLeave();
        top->OnDidLeave();
    }
    popupStack.clear();
    isChanging = false;
}

void PopupManager::ClearPopups() {
    popups.clear();
}

int PopupManager::GetPopupCount() {
    return static_cast<int>(popups.size());
}
