/*
 * Returns the current stack as text, or the text of an installed provider, which all threads share
 * behind one mutex.
 */
#include "engine/core/StackTrace.h"

#include <mutex>
#include <utility>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct ProviderState {
    std::mutex mutex;
    StackTrace::Provider provider;
};

ProviderState& State() {
    static ProviderState state;
    return state;
}

}  // namespace

std::string StackTrace::Current() {
    Provider provider;
    {
        std::lock_guard lock(State().mutex);
        // Copied so that the provider runs with the mutex released; one that called SetProvider
        // would otherwise lock it twice on the same thread.
        provider = State().provider;
    }
    if (provider) return provider();
    // Frame 0 is the log's own walker, frame 1 this function.
    return Log::CurrentStackTrace(2);
}

void StackTrace::SetProvider(Provider provider) {
    std::lock_guard lock(State().mutex);
    State().provider = std::move(provider);
}

ScopedStackTrace::ScopedStackTrace(std::string text) {
    StackTrace::SetProvider([text = std::move(text)] { return text; });
}

ScopedStackTrace::~ScopedStackTrace() {
    StackTrace::SetProvider(nullptr);
}

}  // namespace engine
