#include "services/FirebaseInitializer.h"

#include "platform/Platform.h"
#include "platform/StandIn.h"

namespace {

struct Flags {
    bool finished = true;
    bool usable = true;
};

Flags& State() {
    static Flags flags;
    return flags;
}

}  // namespace

bool FirebaseInitializer::FinishedCheckFirebase() {
    return State().finished;
}
bool FirebaseInitializer::CheckAndFixedFirebase() {
    return State().usable;
}
void FirebaseInitializer::SetFinishedCheckFirebase(bool finished) {
    State().finished = finished;
}
void FirebaseInitializer::SetCheckAndFixedFirebase(bool usable) {
    State().usable = usable;
}

void FirebaseInitializer::Subscribe() {
    static engine::Subscription subscription;
    if (!subscription.Active()) subscription = Larkspire::Platform::InitBAAS().Subscribe(OnInitBAAS);
}

void FirebaseInitializer::OnInitBAAS() {
    StandIn::Call("FirebaseInitializer::InitBAAS");
    State().finished = true;
}
