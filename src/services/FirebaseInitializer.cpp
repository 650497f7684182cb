#include "services/FirebaseInitializer.h"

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
