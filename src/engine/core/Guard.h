#pragma once
// The exception boundary: every entry from the engine into game code runs through Guard, which
// logs a throw as an exception entry and lets the frame go on.
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

void LogException(std::string_view where, std::exception_ptr error);

// Runs f; answers false when it threw (already logged).
template <typename F>
bool Guard(std::string_view where, F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        LogException(where, std::current_exception());
        return false;
    }
}

}  // namespace engine
