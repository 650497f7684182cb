/*
 * Forwards each accessor to the singleton that owns the object, so callers need only forward
 * declarations, not the full headers.
 */
#include "platform/Context.h"

#include "metagame/TillboxContext.h"
#include "platform/PlatformContext.h"
#include "services/AdManager.h"

namespace Larkspire {

PlatformContext* Context::LSPlatform() {
    return PlatformContext::Instance();
}

TillboxContext* Context::Tillbox() {
    return TillboxContext::Instance();
}

::AdManager& Context::AdManager() {
    return ::AdManager::Instance();
}

}  // namespace Larkspire
