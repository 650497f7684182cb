#include "platform/PlatformContext.h"

PlatformContext& PlatformContext::Instance() {
    static PlatformContext context;
    return context;
}
