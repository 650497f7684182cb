#pragma once
// The SDK's events: raised on the ad network's own thread, subscribed and removed on the main
// thread, so the handler list is locked. A raise calls a copy of the list taken under the lock,
// outside it; a handler removed before the raise began is not called.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Guard.h"

namespace sdk {

template <typename... Args>
class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;

    AdEvent() : list_(std::make_shared<List>()) {}
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    // The token removes the handler when reset or destroyed.
    [[nodiscard]] engine::Subscription Subscribe(Handler handler) {
        std::lock_guard lock(list_->mutex);
        uint64_t id = list_->nextId++;
        list_->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        std::weak_ptr<List> weak = list_;
        return engine::Subscription([weak, id] {
            if (auto list = weak.lock()) list->Remove(id);
        });
    }

    size_t ListenerCount() const {
        std::lock_guard lock(list_->mutex);
        return list_->entries.size();
    }

    void Raise(Args... args) const {
        std::vector<std::shared_ptr<Handler>> handlers;
        {
            std::lock_guard lock(list_->mutex);
            for (auto& e : list_->entries) handlers.push_back(e.handler);
        }
        for (auto& h : handlers)
            if (*h) engine::Guard("ad event handler", [&] { (*h)(args...); });
    }

  private:
    struct Entry {
        uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct List {
        mutable std::mutex mutex;
        std::vector<Entry> entries;
        uint64_t nextId = 1;
        void Remove(uint64_t id) {
            std::lock_guard lock(mutex);
            for (auto it = entries.begin(); it != entries.end(); ++it)
                if (it->id == id) {
                    entries.erase(it);
                    return;
                }
        }
    };
    std::shared_ptr<List> list_;
};

}  // namespace sdk
