#pragma once
// A bounded history: Add drops the oldest item once the list is longer than MaxCount.
#include <optional>
#include <utility>
#include <vector>

#include "modules/locator/Facades.h"

namespace OrvModule::Core {

template <typename T>
class CircularQuene : public std::vector<T> {
  public:
    explicit CircularQuene(int maxCount) : count(maxCount) {}

    // One item at most is removed per call, also after MaxCount was lowered.
    void Add(T item) {
        this->push_back(std::move(item));
        if (static_cast<int>(this->size()) > count) this->erase(this->begin());
    }

    int MaxCount() const { return count; }
    void MaxCount(int value) { count = value; }

    // The newest item; an empty queue is reported and answers none.
    std::optional<T> Pop() {
        DependencyResolver::Debugger::Assert(!this->empty(), "CircularQuene.Pop : the queue is empty");
        if (this->empty()) return std::nullopt;
        T item = std::move(this->back());
        this->pop_back();
        return item;
    }

  private:
    int count;
};

}  // namespace OrvModule::Core
