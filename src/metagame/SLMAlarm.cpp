#include "metagame/SLMAlarm.h"

#include "platform/StandIn.h"

void SLMAlarm::UnregisterAll() {
    StandIn::Call("SLMAlarm::UnregisterAll");
}

void SLMAlarm::RegisterAlarm() {
    StandIn::Call("SLMAlarm::RegisterAlarm");
}
