/*
 * Hooks std::terminate and passes the exception in flight to the registered handlers, then calls
 * the terminate handler that was there before. The handler list, the ids and that earlier handler
 * share one mutex, which is released before outside code is called.
 */
#include "engine/core/UnhandledExceptions.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct HandlerState {
    std::mutex mutex;
    std::vector<std::pair<int, UnhandledExceptions::Handler>> handlers;
    int nextId = 1;
    bool installed = false;
    std::terminate_handler previous = nullptr;
};

HandlerState& State() {
    static HandlerState state;
    return state;
}

[[noreturn]] void OnTerminate() {
    // Null when terminate was called with no exception in flight, so handlers must accept that.
    UnhandledExceptions::Notify(std::current_exception());
    std::terminate_handler previous;
    {
        std::lock_guard lock(State().mutex);
        previous = State().previous;
    }
    if (previous) previous();
    // Ends the process if there was no previous handler or it returned.
    std::abort();
}

}  // namespace

int UnhandledExceptions::AddHandler(Handler handler) {
    std::lock_guard lock(State().mutex);
    // Installed once only: a second set_terminate could return OnTerminate itself as the previous
    // handler and make it call itself.
    if (!State().installed) {
        State().installed = true;
        State().previous = std::set_terminate(OnTerminate);
    }
    int id = State().nextId++;
    State().handlers.emplace_back(id, std::move(handler));
    return id;
}

void UnhandledExceptions::RemoveHandler(int id) {
    std::lock_guard lock(State().mutex);
    auto& hs = State().handlers;
    hs.erase(std::remove_if(hs.begin(), hs.end(), [id](auto& p) { return p.first == id; }), hs.end());
}

void UnhandledExceptions::Notify(std::exception_ptr error) {
    std::vector<Handler> handlers;
    {
        // Copies the list under the lock, so a handler may add or remove handlers without blocking
        // on the mutex.
        std::lock_guard lock(State().mutex);
        for (auto& [id, h] : State().handlers) handlers.push_back(h);
    }
    for (auto& h : handlers) {
        try {
            h(error);
        } catch (...) {
        }
    }
}

}  // namespace engine
