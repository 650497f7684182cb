#pragma once
// A static factory event: implementations register factories before the first scene; the consumer
// asks the event, and with several registered the one registered last answers. Removing takes the
// token Add gave.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Larkspire::Promotion {

template <typename Result, typename... Args>
class FactoryEvent {
  public:
    using Factory = std::function<std::shared_ptr<Result>(Args...)>;

    int Add(Factory factory) {
        entries_.push_back({++nextId_, std::move(factory)});
        return nextId_;
    }
    void Remove(int token) {
        std::erase_if(entries_, [token](const Entry& e) { return e.id == token; });
    }
    bool Empty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

    // None when nothing is registered.
    std::shared_ptr<Result> Invoke(Args... args) const {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->factory) return it->factory(std::forward<Args>(args)...);
        return nullptr;
    }

  private:
    struct Entry {
        int id;
        Factory factory;
    };
    std::vector<Entry> entries_;
    int nextId_ = 0;
};

}  // namespace Larkspire::Promotion
