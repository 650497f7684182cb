#pragma once
// A tween: something that changes over time, with an ease, a delay, loops and callbacks. Factories
// (engine/tween/Tweens.h) return it to the caller, who may set it up further before its first
// update; the tween manager then advances every tween once per frame in creation order.
//
// Timing: a tween created before the tween phase of frame f takes its first update there at
// elapsed time 0 (a zero-duration tween ends there); each later tween phase advances it by that
// frame's delta, so a tween of duration d ends in the first frame whose game time is at least
// t(f) + d. After its delay it starts playing: its start values are taken and OnStart runs.
//
// Endings: a natural completion runs OnComplete (not OnKill). Kill stops where it stands, Kill(true)
// and Complete() jump to the end values first; both run OnKill and never OnComplete, and a
// sequence's steps not yet reached stay skipped. A tween whose target has been destroyed is
// dropped silently at its next update, without any callback.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace engine {

enum class LoopType : uint8_t {
    Restart,      // each loop starts over from the start values
    Yoyo,         // every other loop plays backwards
    Incremental,  // each loop carries on from where the last one ended
};

class Sequence;
class TweenManager;

namespace detail {

// Shared so a callback that replaces itself while running stays alive to its end, without a copy
// of the function on every call.
using Callback = std::shared_ptr<const std::function<void()>>;
inline Callback MakeCallback(std::function<void()> f) {
    return f ? std::make_shared<const std::function<void()>>(std::move(f)) : nullptr;
}

enum class EndKind : uint8_t { Completed, Killed, Discarded };

// Frame deltas are floats summed in doubles; a tween whose sum lands a hair short of its duration
// still ends in the frame that reaches it.
inline constexpr double kTimeEpsilon = 1e-6;

// Timing and state shared by every kind of tween; game code sees it as engine::Tween.
class TweenBase : public std::enable_shared_from_this<TweenBase> {
  public:
    virtual ~TweenBase() = default;
    TweenBase(const TweenBase&) = delete;
    TweenBase& operator=(const TweenBase&) = delete;

    // Control. A tween inside a sequence is controlled through its sequence: these warn and do
    // nothing there.
    void Pause();
    void Play();
    void Kill(bool complete = false);
    void Complete() { Kill(true); }

    bool IsActive() const { return active_; }
    bool IsPlaying() const { return active_ && !paused_; }
    bool IsPaused() const { return active_ && paused_; }
    // Ended with its values at their end: naturally, by Complete or by Kill(true).
    bool IsComplete() const { return completed_; }
    bool IsNested() const { return parent_ != nullptr; }
    // Its delay is over and its start values are taken.
    bool HasStarted() const { return started_; }
    // Seconds played since the delay ended, loops included.
    float Elapsed() const { return static_cast<float>(position_); }
    // One loop, or every loop (infinite when endless). A speed-based tween knows it once started.
    float Duration(bool includeLoops = true) const;
    float Delay() const { return static_cast<float>(delay_); }
    int Loops() const { return loops_; }
    LoopType GetLoopType() const { return loopType_; }
    Ease GetEase() const { return ease_; }
    bool IsIndependentUpdate() const { return independent_; }
    bool IsSpeedBased() const { return speedBased_; }
    bool IsRelative() const { return relative_; }
    const TweenId& Id() const { return id_; }
    // What it animates; none for intervals and sequences.
    const TweenId& Target() const { return target_; }

    // Has this id, or idOrTarget is an object that it animates (a sequence: any tween inside it).
    bool Matches(const TweenId& idOrTarget) const;

  protected:
    TweenBase(TweenId target, double duration) : duration_(duration), target_(std::move(target)) {}

    // Takes the start values (and works out a speed-based duration).
    virtual void Capture() {}
    // Shows the state `time` seconds into loop `loop` (time already runs backwards in yoyo loops).
    virtual void Render(int64_t loop, double time, bool callbacks) = 0;
    // Back to the start values, without callbacks, for a sequence that starts a new loop.
    virtual void Rewind();
    virtual bool TargetsAlive() const { return target_.Alive(); }
    virtual bool HasTarget(const TweenId& target) const { return target_ == target; }
    // A tween inside a sequence needs its length before the sequence starts.
    virtual void ResolveDuration() {}
    // Runs once the tween has ended: its OnComplete or OnKill, none when discarded. A sequence
    // also ends the tweens inside it.
    virtual void OnEnded(EndKind kind);
    // Drops callbacks and captured state once the tween is out of the manager.
    virtual void Release();

    bool LockedForSetUp(const char* what) const;
    // The eased progress (0 to 1) `time` seconds into a loop.
    double Progress(double time) {
        if (!curveReady_ || curve_.duration != duration_) {
            curve_ = EaseCurve::Make(ease_, duration_, overshoot_, period_);
            curveReady_ = true;
        }
        return curve_(time);
    }
    static void Call(const Callback& callback, const char* where);

    // What every update reads comes first, so one frame touches few cache lines per tween.
    bool active_ = true;
    bool paused_ = false;
    bool updated_ = false;  // had its first update
    bool started_ = false;  // delay over, start values taken
    bool independent_ = false;
    bool completed_ = false;
    bool speedBased_ = false;
    bool relative_ = false;
    bool finishedInParent_ = false;  // reached its end inside its sequence's current pass
    bool composite_ = false;         // a sequence: its targets are the ones of its tweens
    LoopType loopType_ = LoopType::Restart;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;  // -1: endless
    Sequence* parent_ = nullptr;
    double duration_;
    double delay_ = 0;
    double elapsed_ = 0;   // since the first update, delay included
    double position_ = 0;  // since the delay ended, loops included
    float overshoot_ = kDefaultOvershoot;
    float period_ = 0;
    bool curveReady_ = false;
    EaseCurve curve_;
    Callback onUpdate_;
    TweenId target_;
    TweenId id_;
    Callback onStart_, onComplete_, onKill_;

  private:
    friend class engine::Sequence;
    friend class engine::TweenManager;

    // One frame for a tween owned by the manager.
    void Advance(double dt);
    // Asks ahead for the memory an Advance reads: the tween's own lines, then (once those are in)
    // its target's life block.
    void PrefetchSelf() const {
        auto* p = reinterpret_cast<const char*>(this);
        for (size_t at = 0; at < sizeof(TweenBase) + 64; at += 64) __builtin_prefetch(p + at);
    }
    void PrefetchTarget() const { target_.Prefetch(); }
    void StartPlaying(bool callbacks);
    // Shows play position `position`; answers whether that is the end.
    bool RenderPosition(double position, bool callbacks) {
        double d = duration_;
        if (d <= 0) {
            RenderAt(0, 0, callbacks);
            return true;
        }
        int loops = EffectiveLoops();
        if (loops >= 0 && position >= d * loops - kTimeEpsilon) {
            RenderAt(loops - 1, d, callbacks);
            return true;
        }
        // Most tweens play one loop: skip the division there. Positions are never negative, so
        // the cast rounds down.
        int64_t loop = position < d ? 0 : static_cast<int64_t>(position / d);
        RenderAt(loop, position - static_cast<double>(loop) * d, callbacks);
        return false;
    }
    void RenderAt(int64_t loop, double local, bool callbacks) {
        if (local < 0) local = 0;
        if (local > duration_) local = duration_;
        bool backwards = loopType_ == LoopType::Yoyo && (loop % 2) == 1;
        Render(loop, backwards ? duration_ - local : local, callbacks);
    }
    void JumpToEnd();
    // Ends without a callback (dead target, failing setter).
    void Discard();
    int EffectiveLoops() const { return parent_ && loops_ < 0 ? 1 : loops_; }
    double FullDuration() const;
};

}  // namespace detail

// The builder calls, each answering the tween as its own kind so calls chain:
// `tween::Move(t, p, 0.3f)->SetEase(Ease::OutBack)->OnComplete(done)`.
template <typename Self, typename Base>
class TweenSetters : public Base {
  public:
    using Base::Base;

    std::shared_ptr<Self> SetEase(Ease ease) { return SetEase(ease, kDefaultOvershoot, 0); }
    // Back: overshoot; Elastic: amplitude and period in seconds (0: a share of the duration).
    std::shared_ptr<Self> SetEase(Ease ease, float overshootOrAmplitude, float period = 0) {
        this->ease_ = ease;
        this->overshoot_ = overshootOrAmplitude;
        this->period_ = period;
        this->curveReady_ = false;
        return Me();
    }
    std::shared_ptr<Self> SetDelay(float seconds) {
        if (!this->LockedForSetUp("SetDelay")) this->delay_ = seconds > 0 ? seconds : 0;
        return Me();
    }
    // loops = -1 plays forever; 0 counts as 1.
    std::shared_ptr<Self> SetLoops(int loops, LoopType type = LoopType::Restart) {
        if (!this->LockedForSetUp("SetLoops")) {
            this->loops_ = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
            this->loopType_ = type;
        }
        return Me();
    }
    std::shared_ptr<Self> SetId(TweenId id) {
        this->id_ = std::move(id);
        return Me();
    }
    // The duration given to the factory becomes a speed in units per second.
    std::shared_ptr<Self> SetSpeedBased(bool speedBased = true) {
        if (!this->LockedForSetUp("SetSpeedBased")) this->speedBased_ = speedBased;
        return Me();
    }
    // The end value is an offset from the start value.
    std::shared_ptr<Self> SetRelative(bool relative = true) {
        if (!this->LockedForSetUp("SetRelative")) this->relative_ = relative;
        return Me();
    }
    // independent: runs on unscaled time, so a time scale of 0 does not stop it.
    std::shared_ptr<Self> SetUpdate(bool independent) {
        this->independent_ = independent;
        return Me();
    }
    std::shared_ptr<Self> OnStart(std::function<void()> callback) {
        this->onStart_ = detail::MakeCallback(std::move(callback));
        return Me();
    }
    std::shared_ptr<Self> OnUpdate(std::function<void()> callback) {
        this->onUpdate_ = detail::MakeCallback(std::move(callback));
        return Me();
    }
    std::shared_ptr<Self> OnComplete(std::function<void()> callback) {
        this->onComplete_ = detail::MakeCallback(std::move(callback));
        return Me();
    }
    std::shared_ptr<Self> OnKill(std::function<void()> callback) {
        this->onKill_ = detail::MakeCallback(std::move(callback));
        return Me();
    }

  protected:
    std::shared_ptr<Self> Me() { return std::static_pointer_cast<Self>(this->shared_from_this()); }
};

class Tween : public TweenSetters<Tween, detail::TweenBase> {
  public:
    using TweenSetters::TweenSetters;
};

using TweenPtr = std::shared_ptr<Tween>;

// For routines: `co_await engine::WaitForCompletion(t)` resumes once the tween has completed or
// been killed (at once when it already has).
inline detail::WaitAwaiter WaitForCompletion(const std::shared_ptr<Tween>& tween) {
    std::weak_ptr<Tween> weak = tween;
    return WaitFor([weak] {
        auto t = weak.lock();
        return !t || !t->IsActive();
    });
}

}  // namespace engine
