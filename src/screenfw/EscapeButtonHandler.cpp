/*
 * Keeps the listeners in a vector whose back is the top of the stack, and hands a back-key release
 * to that one. The methods that change or read the list call DropDead first, so indexes count live
 * entries only. Update does the same just before it picks the top.
 */
#include "screenfw/EscapeButtonHandler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"


// The cast goes from the listener interface to the component that also implements it, and that
// component's life decides the entry's. A null handler gives an entry that is not live, which the
// next DropDead removes.
EscapeButtonHandler::Entry EscapeButtonHandler::MakeEntry(IEscapeListener* handler) {
    Entry entry;
    entry.listener = handler;
    if (auto* component = dynamic_cast<engine::Component*>(handler)) {
        entry.owner = component;
        entry.hasOwner = true;
    }
    return entry;
}

void EscapeButtonHandler::DropDead() {
    std::erase_if(listeners, [](const Entry& e) { return !e.IsLive(); });
}

void EscapeButtonHandler::PushListener(IEscapeListener* handler) {
    DropDead();
    listeners.push_back(MakeEntry(handler));
}

void EscapeButtonHandler::PopListener() {
    DropDead();
    if (listeners.empty()) {
        engine::Log::Error("EscapeButtonHandler.PopListener : the listener list is empty");
        return;
    }
    listeners.pop_back();
}

void EscapeButtonHandler::Insert(int index, IEscapeListener* handler) {
    DropDead();
    // An index equal to the size is allowed and puts the entry on top: with two entries Insert
    // takes 0 to 2, while Remove takes 0 to 1.
    if (index < 0 || index > static_cast<int>(listeners.size())) {
        engine::Log::Error("EscapeButtonHandler.Insert : index " + std::to_string(index) + " out of range");
        return;
    }
    listeners.insert(listeners.begin() + index, MakeEntry(handler));
}

void EscapeButtonHandler::Remove(int index) {
    DropDead();
    if (index < 0 || index >= static_cast<int>(listeners.size())) {
        engine::Log::Error("EscapeButtonHandler.Remove : index " + std::to_string(index) + " out of range");
        return;
    }
    listeners.erase(listeners.begin() + index);
}

bool EscapeButtonHandler::RemoveListener(IEscapeListener* handler) {
    DropDead();
    for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
        if (it->listener == handler) {
            // The base of a reverse iterator lies one element further on, so it is advanced first.
            // With three entries and a match at index 2, it.base() is end() and next(it).base() is
            // index 2.
            listeners.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

std::vector<IEscapeListener*> EscapeButtonHandler::Listeners() {
    DropDead();
    std::vector<IEscapeListener*> out;
    for (const Entry& e : listeners) out.push_back(e.listener);
    return out;
}

bool EscapeButtonHandler::Exists() {
    return engine::Engine::Get().FindObjectOfType<EscapeButtonHandler>() != nullptr;
}

void EscapeButtonHandler::Update() {
    // A release that happens while locked is dropped, not kept for later.
    if (lockCount > 0) return;
    auto* input = engine::Engine::Get().FindSystem<engine::InputSystem>();
    if (!input || !input->GetBackKeyUp()) return;
    DropDead();
    if (listeners.empty()) return;
    // The pointer is copied out, so OnEscape may push or pop entries without disturbing this call.
    IEscapeListener* top = listeners.back().listener;
    engine::Guard("EscapeButtonHandler.OnEscape", [top] { top->OnEscape(); });
}
