#pragma once
// Runs an action on a later frame of the running engine (or never, when none runs): the stores'
// answers never come within the call that asked.
#include <functional>

namespace sdk::store_detail {

void Later(std::function<void()> action, int frames = 1);

}  // namespace sdk::store_detail
