/*
 * A mutex-guarded list of platform events, appended by Push and emptied as a whole by Take.
 */
#include "engine/core/PlatformEvents.h"

#include <mutex>

namespace engine {
namespace {
std::mutex gMutex;
std::vector<PlatformEvent>& Queue() {
    static std::vector<PlatformEvent> queue;
    return queue;
}
}  // namespace

void PlatformEvents::Push(PlatformEvent event) {
    std::lock_guard lock(gMutex);
    Queue().push_back(std::move(event));
}

std::vector<PlatformEvent> PlatformEvents::Take() {
    std::lock_guard lock(gMutex);
    std::vector<PlatformEvent> out;
    // Swapping empties the queue and keeps push order without copying events.
    out.swap(Queue());
    return out;
}

bool PlatformEvents::Empty() {
    std::lock_guard lock(gMutex);
    return Queue().empty();
}

}  // namespace engine
