#pragma once
// A UI callback list (a button's onClick, a toggle's onValueChanged): listeners added for good,
// run in the order added, each inside the exception boundary. A listener added during an
// invocation waits for the next one.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Guard.h"

namespace engine {

template <typename... Args>
class UiEvent {
  public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        std::vector<Listener> now = listeners_;  // a listener may destroy the owner
        for (auto& l : now) Guard("UI event listener", [&] { l(args...); });
    }

  private:
    std::vector<Listener> listeners_;
};

}  // namespace engine
