// By-name messages between components.
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace engine {

bool GameObject::SendMessage(std::string_view name) {
    return SendMessage(name, Value());
}

bool GameObject::SendMessage(std::string_view name, const Value& argument, bool required) {
    bool received = false;
    // Indexed, with the size read again on each pass, because a handler may add components and so
    // invalidate iterators; one appended this way gets the message too.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        const Component::MessageHandler* handler = c->FindMessage(name);
        if (!handler || !*handler) continue;
        // Set before the call, so a component with a handler counts as a receiver however that
        // call ends.
        received = true;
        Component::MessageHandler h = *handler;  // the handler may re-register itself
        c->SafeCall("SendMessage", [&] { h(argument); });
    }
    if (!received && required)
        Log::Error("SendMessage " + std::string(name) + " has no receiver! (object '" + name_ + "')");
    return received;
}

void GameObject::BroadcastMessage(std::string_view name, const Value& argument) {
    // An inactive object cuts off its whole subtree, whereas SendMessage does not look at the
    // active state.
    if (!activeInHierarchy_) return;
    SendMessage(name, argument, false);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->BroadcastMessage(name, argument);
}

}  // namespace engine
