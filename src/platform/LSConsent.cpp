/*
 * Runs the callback given to Begin at once, or keeps it while a hold is on until Agree runs it.
 * All calls share one static state without locking.
 */
#include "platform/LSConsent.h"

#include <utility>

#include "platform/StandIn.h"

namespace {

struct State {
    bool held = false;
    std::function<void()> waiting;
};

State& S() {
    static State state;
    return state;
}

}  // namespace

void LSConsent::Begin(std::function<void()> callback) {
    StandIn::Call("LSConsent::Begin");
    if (S().held) {
        S().waiting = std::move(callback);
        return;
    }
    if (callback) callback();
}

void LSConsent::ShowOptOutAdsSetting(std::function<void()> callback) {
    StandIn::Call("LSConsent::ShowOptOutAdsSetting");
    if (callback) callback();
}

void LSConsent::Hold() {
    S().held = true;
}

void LSConsent::Agree() {
    S().held = false;
    // The slot is emptied before the call, so a callback that calls Begin or Waiting finds no hold
    // left.
    if (auto callback = std::exchange(S().waiting, {})) callback();
}

bool LSConsent::Waiting() {
    return static_cast<bool>(S().waiting);
}

void LSConsent::Reset() {
    S() = State{};
}
