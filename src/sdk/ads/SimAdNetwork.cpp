/*
 * Plays ads on the desktop from settings: each unit's entry decides whether loads fill, how long
 * they take and what is paid. Load schedules the answer, and Show opens a card for a full-screen
 * ad or a strip for a banner. Clicks and countdowns come back through the On... methods, which
 * schedule further events; these are logged and raised on the network's thread. cardAd_ names the
 * ad whose card is open, and card callbacks for another ad are ignored.
 */
#include "sdk/ads/SimAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "sdk/ads/Ad.h"
#include "sdk/ads/AdCard.h"
#include "sdk/ads/BannerStrip.h"

namespace sdk {
namespace {

using json = nlohmann::ordered_json;

// Reads one unit entry's members over the unit; a member of the wrong type is reported and the
// value before it kept.
void Apply(const json& entry, const std::string& name, SimAdNetwork::Unit& unit) {
    if (!entry.is_object()) {
        engine::Log::Warning("SimAdNetwork : unit \"" + name + "\" is not an object (ignored)");
        return;
    }
    auto bad = [&](const char* member) {
        engine::Log::Warning(std::string("SimAdNetwork : unit \"") + name + "\" member \"" + member +
                             "\" has the wrong type (ignored)");
    };
    if (auto it = entry.find("loads"); it != entry.end()) {
        if (!it->is_array()) {
            bad("loads");
        } else {
            std::vector<std::string> loads;
            for (auto& load : *it) {
                // Anything but a string becomes empty text, which fails the test below and is
                // skipped with a warning instead of throwing.
                const std::string text = load.is_string() ? load.get<std::string>() : std::string();
                // rfind with position 0 tests the prefix only, so "nofill:" with no message is
                // accepted as well.
                if (text == "fill" || text.rfind("nofill:", 0) == 0)
                    loads.push_back(text);
                else
                    engine::Log::Warning("SimAdNetwork : unit \"" + name + "\" load " + load.dump() +
                                         " is neither \"fill\" nor \"nofill:MESSAGE\" (skipped)");
            }
            // A list without one usable entry leaves the earlier loads in place; Load takes a
            // modulo by this list's size, so it must not become empty.
            if (!loads.empty()) unit.loads = std::move(loads);
        }
    }
    auto number = [&](const char* member, double& out) {
        auto it = entry.find(member);
        if (it == entry.end()) return;
        // Negative numbers are refused with the same warning as a wrong type; 0 is allowed.
        if (it->is_number() && it->get<double>() >= 0)
            out = it->get<double>();
        else
            bad(member);
    };
    number("delaySeconds", unit.delaySeconds);
    number("countdownSeconds", unit.countdownSeconds);
    if (auto it = entry.find("paidMicros"); it != entry.end()) {
        // Whole numbers only: 5000 is taken, 5000.0 is reported and ignored.
        if (it->is_number_integer())
            unit.paidMicros = it->get<int64_t>();
        else
            bad("paidMicros");
    }
    auto text = [&](const char* member, std::string& out) {
        auto it = entry.find(member);
        if (it == entry.end()) return;
        if (it->is_string())
            out = it->get<std::string>();
        else
            bad(member);
    };
    // Starting from the current name keeps the precision when the member is absent. Text that
    // names no precision turns it into Unknown.
    std::string precision = PrecisionName(unit.precision);
    text("precision", precision);
    unit.precision = PrecisionFromName(precision);
    text("currency", unit.currency);
    text("adapter", unit.adapter);
}

}  // namespace

SimAdNetwork::SimAdNetwork() {
    auto settings = engine::Resources::LoadSettings("SimAdNetwork");
    if (auto it = settings.find("units"); it != settings.end() && it->is_object()) units_ = *it;
    else units_ = json::object();
}

SimAdNetwork::~SimAdNetwork() {
    // The thread ends first, so no event touches the members being torn down. If closing the card
    // asks for another event, At drops it.
    Stop();
    if (auto* card = card_.get_if()) card->Close();
    for (auto& [ad, strip] : strips_)
        if (auto* s = strip.get_if()) s->Remove();
}

// Layers the settings: "*" first, then the unit's own entry over it, member by member. If "*" sets
// delaySeconds to 1 and the unit sets just its currency, the delay stays 1. Load calls this on its
// caller's thread and a paid event on the network's, without a lock, so units_ must not change
// after construction.
SimAdNetwork::Unit SimAdNetwork::UnitOf(const std::string& unit) const {
    Unit out;
    if (auto it = units_.find("*"); it != units_.end()) Apply(*it, "*", out);
    if (unit != "*")
        if (auto it = units_.find(unit); it != units_.end()) Apply(*it, unit, out);
    return out;
}

double SimAdNetwork::ClockOf(int64_t /*frame*/, double unscaledTime) const {
    // The clock runs in seconds, so delaySeconds is added to it as it is.
    return unscaledTime;
}

void SimAdNetwork::Initialize(std::function<void(const std::string& status)> done) {
    log_.Write(engine::Time::frameCount(), "start");
    // Due at once: the next AdvanceFrame raises it, or the current one if a raised event made this
    // call.
    At(MainNow(), [done = std::move(done)] {
        if (done) done("SimAdNetworkAdapter: Ready");
    });
}

void SimAdNetwork::SetApplicationVolume(float volume) {
    volume_ = volume;
}

void SimAdNetwork::SetApplicationMuted(bool muted) {
    muted_ = muted;
}

void SimAdNetwork::Load(const std::shared_ptr<Ad>& ad, const AdRequest& request) {
    log_.Write(engine::Time::frameCount(), ad->Format(), ad->Unit(), "request", {{"npa", request.Extra("npa")}});
    const Unit unit = UnitOf(ad->Unit());
    size_t& next = nextLoad_[ad->Unit()];
    // The counter is kept per unit and wraps: with "nofill:x" and "fill", loads one and three fail
    // and load two fills.
    const std::string load = unit.loads[next % unit.loads.size()];
    ++next;
    const std::string adapter = unit.adapter;
    At(MainNow() + unit.delaySeconds, ad.get(), [this, ad, load, adapter] {
        // Cancel cannot reach an event the thread has already taken from the queue, so the ad is
        // checked again here.
        if (ad->IsDestroyed()) return;
        if (load == "fill") {
            // Marked before the event is raised, so a handler can call Show straight away and pass
            // its IsLoaded check.
            ad->MarkLoaded(adapter);
            log_.Write(Frame(), ad->Format(), ad->Unit(), "loaded");
            ad->OnAdLoaded.Raise(*ad);
        } else {
            // "nofill:No ads" gives the message "No ads".
            const std::string message = load.substr(std::string("nofill:").size());
            log_.Write(Frame(), ad->Format(), ad->Unit(), "failed", {{"message", message}});
            ad->OnAdFailedToLoad.Raise(*ad, message);
        }
    });
}

void SimAdNetwork::Raise(const std::shared_ptr<Ad>& ad, const std::string& event, double delay) {
    At(MainNow() + delay, ad.get(), [this, ad, event] {
        if (ad->IsDestroyed()) return;
        // Handled apart because its log line carries the amount. The unit's settings are read when
        // the event is raised, not when it is scheduled.
        if (event == "paid") {
            const Unit unit = UnitOf(ad->Unit());
            AdValue value{unit.precision, unit.paidMicros, unit.currency};
            log_.Write(Frame(), ad->Format(), ad->Unit(), "paid", {{"micros", value.Value}});
            ad->OnPaidEvent.Raise(*ad, value);
            return;
        }
        log_.Write(Frame(), ad->Format(), ad->Unit(), event);
        if (event == "opening")
            ad->OnAdOpening.Raise(*ad);
        else if (event == "reward")
            ad->OnUserEarnedReward.Raise(*ad, Reward{});
        else if (event == "leave")
            ad->OnAdLeavingApplication.Raise(*ad);
        else if (event == "closed")
            ad->OnAdClosed.Raise(*ad);
    });
}

void SimAdNetwork::Show(const std::shared_ptr<Ad>& ad) {
    log_.Write(engine::Time::frameCount(), ad->Format(), ad->Unit(), "show");
    if (ad->Format() == AdFormat::Banner) {
        auto& strip = strips_[ad.get()];
        // The entry is new, or its strip is gone or could not be made; otherwise the existing
        // strip is just shown again.
        if (!strip.get_if()) {
            // Relies on every ad of format Banner being a BannerView; the cast itself does not
            // check.
            auto* view = static_cast<BannerView*>(ad.get());
            // A strong pointer in the callback would keep the ad alive for as long as its strip.
            std::weak_ptr<Ad> weak = ad;
            strip = BannerStrip::Make(ad->Unit(), view->Size(), view->Position(), [this, weak] {
                if (auto a = weak.lock()) OnBannerClick(a);
            });
        }
        if (auto* s = strip.get_if()) s->SetVisible(true);
        return;
    }
    // A full-screen ad shows once per load, one at a time.
    if (!ad->IsLoaded() || card_.get_if()) {
        // Nothing but this warning tells of the refusal: no event is raised, so callers must not
        // wait for "closed".
        engine::Log::Warning("SimAdNetwork : " + ad->Unit() + " cannot show now (not loaded, or a card is open)");
        return;
    }
    ad->MarkShown();
    const Unit unit = UnitOf(ad->Unit());
    std::weak_ptr<Ad> weak = ad;
    AdCard::Handlers handlers;
    handlers.countdownEnd = [this, weak] {
        if (auto a = weak.lock()) OnCardCountdownEnd(a);
    };
    handlers.visit = [this, weak] {
        if (auto a = weak.lock()) OnCardVisit(a);
    };
    handlers.close = [this, weak] {
        if (auto a = weak.lock()) OnCardClose(a);
    };
    card_ = AdCard::Open(ad->Format(), ad->Unit(), unit.countdownSeconds, std::move(handlers));
    // Set together with card_, because the card's callbacks act only for the ad named here.
    cardAd_ = ad;
    // Scheduled before "paid" for the same moment, so it is raised first.
    Raise(ad, "opening");
    Raise(ad, "paid");
}

void SimAdNetwork::Hide(const std::shared_ptr<Ad>& ad) {
    // Full-screen ads have no entry here, so hiding one does nothing. A banner keeps its strip for
    // the next Show.
    if (auto it = strips_.find(ad.get()); it != strips_.end())
        if (auto* s = it->second.get_if()) s->SetVisible(false);
}

void SimAdNetwork::Destroy(const std::shared_ptr<Ad>& ad) {
    log_.Write(engine::Time::frameCount(), ad->Format(), ad->Unit(), "destroy");
    Cancel(ad.get());
    if (auto it = strips_.find(ad.get()); it != strips_.end()) {
        if (auto* s = it->second.get_if()) s->Remove();
        // The key is the ad's bare address, which a later ad may be given again; a leftover entry
        // would hand it this strip.
        strips_.erase(it);
    }
    if (cardAd_ == ad) {
        // Cleared before the card closes, so OnCardClose finds a different ad and schedules no
        // "closed" for a destroyed one.
        cardAd_ = nullptr;
        if (auto* card = card_.get_if()) {
            card_ = nullptr;
            card->Close();  // its handler finds no ad
        }
    }
}

void SimAdNetwork::PartnerConsent(int partner, const std::string& call, const std::string& value) {
    log_.Write(engine::Time::frameCount(), "partner", {{"partner", partner}, {"call", call}, {"value", value}});
}

void SimAdNetwork::OnCardCountdownEnd(const std::shared_ptr<Ad>& ad) {
    if (ad != cardAd_) return;
    // An interstitial's countdown ends here too, but it earns nothing.
    if (ad->Format() == AdFormat::Rewarded) Raise(ad, "reward");
}

void SimAdNetwork::OnCardVisit(const std::shared_ptr<Ad>& ad) {
    // The card stays open after a visit, so every further visit schedules another "leave".
    if (ad != cardAd_) return;
    Raise(ad, "leave");
}

void SimAdNetwork::OnCardClose(const std::shared_ptr<Ad>& ad) {
    if (ad != cardAd_) return;
    // Both are cleared before "closed" is scheduled, so its handler can show the next ad without
    // meeting the check for an open card.
    card_ = nullptr;
    cardAd_ = nullptr;
    Raise(ad, "closed");
}

void SimAdNetwork::OnBannerClick(const std::shared_ptr<Ad>& ad) {
    // One click plays a whole visit: four events due at the same moment, raised in this order,
    // with "paid" once per click.
    for (const char* event : {"opening", "paid", "leave", "closed"}) Raise(ad, event);
}

}  // namespace sdk
