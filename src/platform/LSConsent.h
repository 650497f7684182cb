#pragma once
// The consent flow, first cut: the terms count as agreed, so Begin calls back inside the call.
// Tests hold the flow to see what waits for it, then agree.
#include <functional>

class LSConsent {
  public:
    static void Begin(std::function<void()> callback);
    // The ad-targeting opt-out panel, first cut: the call is recorded and the callback (may be
    // none) runs at once, the choice unchanged.
    static void ShowOptOutAdsSetting(std::function<void()> callback);

    // Tests only: while held, Begin keeps its callback; Agree runs the kept one and ends the hold.
    static void Hold();
    static void Agree();
    static bool Waiting();
    static void Reset();
};
