#include "services/SupportDeskManager.h"

#include "platform/Platform.h"
#include "platform/StandIn.h"

SupportDeskManager& SupportDeskManager::Instance() {
    static SupportDeskManager instance;
    return instance;
}

void SupportDeskManager::ShowHelp() {
    // Coming back from the help screen is not a new session.
    Larkspire::Platform::SetRecoverPoint("SupportDesk");
    StandIn::Call("SupportDeskManager::ShowHelp");
}
