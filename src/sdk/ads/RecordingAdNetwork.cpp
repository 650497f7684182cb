/*
 * Answers ad calls from per-unit scripts and keeps what was called, requested and raised, for
 * tests to read back. A call is recorded first, then its events go through Raise to the
 * scheduler's thread, where they wait until AdvanceFrame reaches their frame. One mutex guards the
 * scripts, the load counters and the records, because the caller's thread and the network's thread
 * both use them. It is never held while an ad's handlers run.
 */
#include "sdk/ads/RecordingAdNetwork.h"

#include <thread>

#include "sdk/ads/Ad.h"

namespace sdk {
namespace {

std::string Name(const Ad& ad) {
    return std::string(AdFormatName(ad.Format())) + " " + ad.Unit();
}

}  // namespace

RecordingAdNetwork::RecordingAdNetwork() = default;

RecordingAdNetwork::~RecordingAdNetwork() {
    // Stopped here and not just in the base class, because pending events use members that are
    // gone by the time the base destructor runs.
    Stop();
}

double RecordingAdNetwork::ClockOf(int64_t frame, double /*unscaledTime*/) const {
    // One clock unit is one frame, so script delays are added to the clock directly.
    return static_cast<double>(frame);
}

void RecordingAdNetwork::SetScript(const std::string& unit, Script script) {
    std::lock_guard lock(mutex_);
    scripts_[unit] = std::move(script);
}

// Returns a copy, so the caller works on without the lock and a later SetScript cannot change a
// script in use. With neither an own script nor "*", the default Script applies: it fills, rewards
// and closes.
RecordingAdNetwork::Script RecordingAdNetwork::ScriptOf(const std::string& unit) const {
    std::lock_guard lock(mutex_);
    if (auto it = scripts_.find(unit); it != scripts_.end()) return it->second;
    if (auto it = scripts_.find("*"); it != scripts_.end()) return it->second;
    return {};
}

std::vector<std::string> RecordingAdNetwork::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<RecordingAdNetwork::Request> RecordingAdNetwork::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<std::string> RecordingAdNetwork::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

// Scripts and load counters stay, so a unit's load cycle carries on where it was.
void RecordingAdNetwork::ClearRecords() {
    std::lock_guard lock(mutex_);
    calls_.clear();
    events_.clear();
    requests_.clear();
}

void RecordingAdNetwork::Record(std::string call) {
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(call));
}

void RecordingAdNetwork::Raise(const std::shared_ptr<Ad>& ad, const std::string& event, int frames,
                               std::function<void(Ad&)> raise) {
    // Called in frame 10 with frames 0, the event is due in frame 11. The lambda's shared pointer
    // keeps the ad alive until then, and the tag lets Destroy cancel it.
    At(MainNow() + 1 + frames, ad.get(), [this, ad, event, raise = std::move(raise)] {
        if (ad->IsDestroyed()) return;
        {
            // The lock ends before the handlers run: a handler may call Load or Show, which take
            // the same non-recursive mutex.
            std::lock_guard lock(mutex_);
            events_.push_back(event + " " + Name(*ad));
        }
        raise(*ad);
    });
}

void RecordingAdNetwork::Initialize(std::function<void(const std::string& status)> done) {
    Record("initialize");
    At(MainNow() + 1, [done = std::move(done)] {
        if (done) done("RecordingAdapter: Ready");
    });
}

void RecordingAdNetwork::SetApplicationVolume(float volume) {
    // The fraction is cut off, so a volume of 0.5 is recorded as "volume 0".
    Record("volume " + std::to_string(static_cast<int>(volume)));
}

void RecordingAdNetwork::SetApplicationMuted(bool muted) {
    Record(std::string("muted ") + (muted ? "true" : "false"));
}

void RecordingAdNetwork::Load(const std::shared_ptr<Ad>& ad, const AdRequest& request) {
    Record("load " + Name(*ad));
    // Fetched before the block below, since ScriptOf locks the same mutex.
    const Script script = ScriptOf(ad->Unit());
    LoadOutcome outcome;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back({ad->Format(), ad->Unit(), request.Extra("npa"), Frame()});
        size_t& next = nextLoad_[ad->Unit()];
        // With loads {NoFill, Fill} the third load has index 2 % 2 = 0 and gets NoFill again. An
        // empty list means Fill, which also avoids a modulo by zero.
        outcome = script.loads.empty() ? LoadOutcome::Fill : script.loads[next % script.loads.size()];
        ++next;
    }
    if (outcome == LoadOutcome::Never) return;
    if (outcome == LoadOutcome::Fill) {
        Raise(ad, "loaded", script.delayFrames, [script](Ad& a) {
            // A not-ready ad answers loaded, with its adapter, but never reports itself ready.
            a.MarkLoaded(script.adapter);
            if (script.notReady) a.MarkShown();
            a.OnAdLoaded.Raise(a);
        });
    } else {
        Raise(ad, "failed", script.delayFrames,
              [message = script.noFillMessage](Ad& a) { a.OnAdFailedToLoad.Raise(a, message); });
    }
}

void RecordingAdNetwork::Show(const std::shared_ptr<Ad>& ad) {
    Record("show " + Name(*ad));
    if (ad->Format() == AdFormat::Banner) return;
    // The call is on record by now, but an ad that is not loaded raises nothing.
    if (!ad->IsLoaded()) return;
    ad->MarkShown();
    const Script script = ScriptOf(ad->Unit());
    // These events all fall due in the same frame and are raised in the order they are scheduled,
    // so the order of these statements is the order the handlers see.
    Raise(ad, "opening", 0, [](Ad& a) { a.OnAdOpening.Raise(a); });
    if (script.paid) Raise(ad, "paid", 0, [value = *script.paid](Ad& a) { a.OnPaidEvent.Raise(a, value); });
    if (script.reward && ad->Format() == AdFormat::Rewarded)
        Raise(ad, "reward", 0, [](Ad& a) { a.OnUserEarnedReward.Raise(a, Reward{}); });
    if (script.leave) Raise(ad, "leave", 0, [](Ad& a) { a.OnAdLeavingApplication.Raise(a); });
    if (script.closeOnShow) Raise(ad, "closed", 0, [](Ad& a) { a.OnAdClosed.Raise(a); });
}

void RecordingAdNetwork::Hide(const std::shared_ptr<Ad>& ad) {
    Record("hide " + Name(*ad));
}

void RecordingAdNetwork::Destroy(const std::shared_ptr<Ad>& ad) {
    Record("destroy " + Name(*ad));
    // Uses the same pointer that Raise passes as the tag.
    Cancel(ad.get());
}

void RecordingAdNetwork::PartnerConsent(int partner, const std::string& call, const std::string& value) {
    Record("partner " + std::to_string(partner) + " " + call + " " + value);
}

// Like Leave, Earn and Paid, this does not check that the ad was shown; the test has to choose a
// sensible moment.
void RecordingAdNetwork::Close(const std::shared_ptr<Ad>& ad) {
    Raise(ad, "closed", 0, [](Ad& a) { a.OnAdClosed.Raise(a); });
}

void RecordingAdNetwork::Leave(const std::shared_ptr<Ad>& ad) {
    Raise(ad, "leave", 0, [](Ad& a) { a.OnAdLeavingApplication.Raise(a); });
}

void RecordingAdNetwork::Earn(const std::shared_ptr<Ad>& ad) {
    Raise(ad, "reward", 0, [](Ad& a) { a.OnUserEarnedReward.Raise(a, Reward{}); });
}

void RecordingAdNetwork::Paid(const std::shared_ptr<Ad>& ad, AdValue value) {
    Raise(ad, "paid", 0, [value](Ad& a) { a.OnPaidEvent.Raise(a, value); });
}

void RecordingAdNetwork::RaisePaidNow(const std::shared_ptr<Ad>& ad, AdValue value) {
    {
        std::lock_guard lock(mutex_);
        events_.push_back("paid " + Name(*ad));
    }
    // Goes around the scheduler and its check for destroyed ads. Because of the join, the handlers
    // have finished on return, and they must not wait for the calling thread.
    std::thread([ad, value] { ad->OnPaidEvent.Raise(*ad, value); }).join();
}

}  // namespace sdk
