#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Guard.h"
#include "engine/core/Time.h"

namespace engine {

TweenManager::~TweenManager() {
    // The engine is going away with its scene: no callback runs now.
    for (auto& t : tweens_)
        if (!t->parent_) t->Release();
}

void TweenManager::Add(TweenPtr tween) {
    tweens_.push_back(std::move(tween));
}

void TweenManager::OnTweens() {
    const double scaled = Time::deltaTime();
    const double unscaled = Time::unscaledDeltaTime();
    ++busy_;
    bool anyEnded = false;
    // Tweens made by callbacks during this loop join it and take their first update here.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween* t = tweens_[i].get();
        // The tweens live in separate blocks: fetch ahead, the loop is bound by memory, not work.
        if (i + 8 < tweens_.size()) tweens_[i + 8]->PrefetchSelf();
        if (i + 4 < tweens_.size()) tweens_[i + 4]->PrefetchTarget();
        if (t->active_ && !t->paused_ && !t->parent_) {
            try {
                t->Advance(t->independent_ ? unscaled : scaled);
            } catch (...) {
                // A setter or getter of game code threw: the tween cannot go on.
                LogException("Tween update", std::current_exception());
                t->Discard();
            }
        }
        anyEnded = anyEnded || !t->active_ || t->parent_;
    }
    --busy_;
    // Tweens ended or nested earlier in the frame are seen by this loop too.
    if (anyEnded) Compact();
}

void TweenManager::Compact() {
    if (busy_ > 0) return;
    auto gone = [](const TweenPtr& t) { return !t->active_ || t->parent_; };
    auto first = std::find_if(tweens_.begin(), tweens_.end(), gone);
    if (first == tweens_.end()) return;
    // Ended tweens drop their callbacks while the list still holds them; tweens that went into a
    // sequence live on there.
    for (size_t i = static_cast<size_t>(first - tweens_.begin()); i < tweens_.size(); ++i)
        if (!tweens_[i]->active_ && !tweens_[i]->parent_) tweens_[i]->Release();
    tweens_.erase(std::remove_if(tweens_.begin(), tweens_.end(), gone), tweens_.end());
}

template <typename F>
int TweenManager::ForEachMatch(const TweenId* idOrTarget, F&& f) {
    // Kept busy while callbacks run, so the list keeps its indices even if one of them throws.
    struct Busy {
        int& n;
        explicit Busy(int& count) : n(count) { ++n; }
        ~Busy() { --n; }
    } busy(busy_);
    int count = 0;
    // Only the tweens that exist now: ones made by callbacks on the way are left alone.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        TweenPtr t = tweens_[i];
        if (!t->active_ || t->parent_) continue;
        if (idOrTarget && !t->Matches(*idOrTarget)) continue;
        ++count;
        f(*t);
    }
    return count;
}

int TweenManager::Kill(const TweenId& idOrTarget, bool complete) {
    return Instance().ForEachMatch(&idOrTarget, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::Complete(const TweenId& idOrTarget) {
    return Kill(idOrTarget, true);
}

int TweenManager::Pause(const TweenId& idOrTarget) {
    return Instance().ForEachMatch(&idOrTarget, [](Tween& t) { t.Pause(); });
}

int TweenManager::Play(const TweenId& idOrTarget) {
    return Instance().ForEachMatch(&idOrTarget, [](Tween& t) { t.Play(); });
}

int TweenManager::KillAll(bool complete) {
    return Instance().ForEachMatch(nullptr, [complete](Tween& t) { t.Kill(complete); });
}

int TweenManager::CompleteAll() {
    return KillAll(true);
}

int TweenManager::PauseAll() {
    return Instance().ForEachMatch(nullptr, [](Tween& t) { t.Pause(); });
}

int TweenManager::PlayAll() {
    return Instance().ForEachMatch(nullptr, [](Tween& t) { t.Play(); });
}

bool TweenManager::IsTweening(const TweenId& idOrTarget) {
    for (auto& t : Instance().tweens_)
        if (t->active_ && !t->parent_ && t->Matches(idOrTarget)) return true;
    return false;
}

std::vector<TweenPtr> TweenManager::Find(const TweenId& idOrTarget) {
    std::vector<TweenPtr> found;
    for (auto& t : Instance().tweens_)
        if (t->active_ && !t->parent_ && t->Matches(idOrTarget)) found.push_back(t);
    return found;
}

int TweenManager::ActiveCount() {
    int n = 0;
    for (auto& t : Instance().tweens_)
        if (t->active_ && !t->parent_) ++n;
    return n;
}

namespace {
std::pair<int, int> capacityHint{0, 0};
}

void TweenManager::SetCapacity(int tweens, int sequences) {
    capacityHint = {tweens, sequences};
}

std::pair<int, int> TweenManager::Capacity() {
    return capacityHint;
}

}  // namespace engine
