#include "metagame/QuestItem.h"

#include "platform/StandIn.h"

engine::Event<>& QuestItem::OnReady() {
    static engine::Event<> event;
    return event;
}

void QuestItem::OnClickPlay() {
    StandIn::Call("QuestItem::OnClickPlay", {index});
    OnReady().Raise();
}
