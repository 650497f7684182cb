/*
 * Calls a list of handlers and lets each subscriber withdraw by dropping a token. The event holds
 * the list through a shared pointer, while a token's closure holds only a weak pointer and an id,
 * so the two may be destroyed in either order. Raise works from a snapshot of ids and looks each
 * one up in the live list just before calling it.
 */
#pragma once
// Multicast events. Subscribing gives a token that unsubscribes when it is destroyed. Handlers run
// in subscription order, each inside the exception boundary; a handler removed during a raise is
// not called later in it, one added during a raise waits for the next.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"

namespace engine {

class Subscription {
  public:
    Subscription() = default;
    explicit Subscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    // std::exchange leaves the source truly empty; a moved-from std::function may still hold its
    // target, and then both tokens would unsubscribe.
    Subscription(Subscription&& o) noexcept : unsubscribe_(std::exchange(o.unsubscribe_, {})) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            unsubscribe_ = std::exchange(o.unsubscribe_, {});
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        // The function is taken out before it runs, so a second Reset, or one reached from inside
        // the call, finds nothing left to do.
        if (auto f = std::exchange(unsubscribe_, {})) f();
    }
    bool Active() const { return static_cast<bool>(unsubscribe_); }

  private:
    std::function<void()> unsubscribe_;
};

template <typename... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() : list_(std::make_shared<List>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        uint64_t id = list_->nextId++;
        list_->entries.push_back({id, std::move(handler)});
        std::weak_ptr<List> weak = list_;
        return Subscription([weak, id] {
            if (auto list = weak.lock()) list->Remove(id);
        });
    }

    bool HasListeners() const { return !list_->entries.empty(); }
    size_t ListenerCount() const { return list_->entries.size(); }
    void Clear() { list_->entries.clear(); }

    void Raise(Args... args) const {
        if (list_->entries.empty()) return;
        std::shared_ptr<List> keep = list_;  // a handler may destroy the event's owner
        uint64_t limit = keep->nextId;
        std::vector<uint64_t> ids;
        ids.reserve(keep->entries.size());
        for (auto& e : keep->entries) ids.push_back(e.id);
        // With ids 1, 2 and 3, if handler 1 drops token 2, the search for 2 leaves h empty and 3
        // still runs.
        for (uint64_t id : ids) {
            if (id >= limit) break;
            Handler h;
            for (auto& e : keep->entries)
                if (e.id == id) {
                    // A copy, because the handler may unsubscribe itself or subscribe others, and
                    // either can move or destroy the entry while it runs.
                    h = e.handler;
                    break;
                }
            if (!h) continue;
            Guard("event handler", [&] { h(args...); });
        }
    }

  private:
    struct Entry {
        uint64_t id;
        Handler handler;
    };
    struct List {
        std::vector<Entry> entries;
        uint64_t nextId = 1;
        void Remove(uint64_t id) {
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->id == id) {
                    entries.erase(it);
                    return;
                }
        }
    };
    std::shared_ptr<List> list_;
};

}  // namespace engine
