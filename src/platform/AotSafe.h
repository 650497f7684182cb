#pragma once
// Iteration over any range; the locator's iteration slot forwards here. A missing range does
// nothing; elements of another type than T do not compile (the cast failure of a reflective walk).
#include <functional>

namespace Larkspire {

class AotSafe {
  public:
    template <typename T, typename Range, typename Action>
    static void ForEach(const Range* enumerable, Action&& action) {
        if (!enumerable) return;
        for (const auto& element : *enumerable) action(static_cast<const T&>(element));
    }
};

}  // namespace Larkspire
