/*
 * Plays tweens and callbacks on one timeline. The adding calls record steps, and Layout turns all
 * steps into items sorted by start time. Render then moves the playhead through the loops, Pass
 * walks the items for each stretch, and Visit brings one tween to its own position. The playhead,
 * the loop index and rendered_ carry over between frames, so that callbacks fire on crossing and
 * not on every frame.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <string>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Playhead positions are sums of float frame times: a callback or tween placed at 0.1 s is reached
// by a playhead a hair short of it, and only once.
constexpr double kPlayheadEpsilon = 1e-6;

}  // namespace

Sequence::Sequence(Token) : Base(TweenId{}, 0.0) {
    ease_ = Ease::Linear;
    // Makes TweenBase::Advance ask TargetsAlive, which looks through the items, and not a single
    // target.
    composite_ = true;
}

std::shared_ptr<Sequence> Sequence::Create() {
    auto sequence = std::make_shared<Sequence>(Token{});
    TweenManager::Instance().Add(sequence);
    return sequence;
}

bool Sequence::Unlocked(const char* what) {
    // updated_ is set on the first frame, even during a delay, so adding is refused before the
    // sequence has started.
    if (!started_ && !updated_) return true;
    Log::Error(std::string("Sequence: ") + what + " ignored, the sequence is already playing");
    return false;
}

// Success also claims the tween by setting its parent_, so the caller must go on to add it. A
// refusal is logged and leaves the tween as it was.
bool Sequence::Accepts(const TweenPtr& tween, const char* what) {
    if (!Unlocked(what)) return false;
    std::string problem;
    if (!tween)
        problem = "there is no tween";
    else if (tween->parent_)
        problem = "the tween is already inside a sequence";
    else if (!tween->active_)
        problem = "the tween has already ended";
    else if (tween->updated_)
        problem = "the tween is already playing on its own";
    // Walks up through the enclosing sequences: if A already contains B, appending A to B is
    // refused here.
    for (const detail::TweenBase* p = this; p && problem.empty(); p = p->parent_)
        if (p == tween.get()) problem = "a sequence cannot contain itself";
    if (!problem.empty()) {
        Log::Error(std::string("Sequence: ") + what + " ignored, " + problem);
        return false;
    }
    if (tween->loops_ < 0) Log::Warning("Sequence: an endless tween inside a sequence plays one loop");
    tween->parent_ = this;
    return true;
}

std::shared_ptr<Sequence> Sequence::Add(Step step) {
    steps_.push_back(std::move(step));
    Layout();
    return Me();
}

std::shared_ptr<Sequence> Sequence::Append(const TweenPtr& tween) {
    // A refused call still returns the sequence, so a chain of calls carries on.
    if (!Accepts(tween, "Append")) return Me();
    return Add({Op::Append, 0, tween, {}});
}

std::shared_ptr<Sequence> Sequence::Join(const TweenPtr& tween) {
    if (!Accepts(tween, "Join")) return Me();
    return Add({Op::Join, 0, tween, {}});
}

std::shared_ptr<Sequence> Sequence::Insert(float seconds, const TweenPtr& tween) {
    if (!Accepts(tween, "Insert")) return Me();
    return Add({Op::Insert, std::max(0.f, seconds), tween, {}});
}

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
    if (!Unlocked("AppendInterval")) return Me();
    return Add({Op::Interval, std::max(0.f, seconds), nullptr, {}});
}

std::shared_ptr<Sequence> Sequence::PrependInterval(float seconds) {
    if (!Unlocked("PrependInterval")) return Me();
    return Add({Op::Prepend, std::max(0.f, seconds), nullptr, {}});
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float seconds, std::function<void()> callback) {
    if (!Unlocked("InsertCallback")) return Me();
    return Add({Op::Callback, std::max(0.f, seconds), nullptr, std::move(callback)});
}

std::shared_ptr<Sequence> Sequence::AppendCallback(std::function<void()> callback) {
    if (!Unlocked("AppendCallback")) return Me();
    return Add({Op::AppendCallback, 0, nullptr, std::move(callback)});
}

// Rebuilds the items from scratch, with end as the timeline's length so far and last as the start
// that Join uses. Append a 1 s tween, join a 0.5 s one, append a 0.5 s interval and another 1 s
// tween: the starts are 0, 0 and 1.5, and the duration is 2.5.
void Sequence::Layout() {
    items_.clear();
    double end = 0, last = 0;
    // An item's start leaves out the tween's own delay, which Visit subtracts, but the delay does
    // take up room on the timeline.
    auto span = [](Tween& t) { return t.delay_ + t.FullDuration(); };
    for (size_t i = 0; i < steps_.size(); ++i) {
        Step& s = steps_[i];
        switch (s.op) {
            case Op::Append:
            case Op::Join:
            case Op::Insert: {
                double start = s.op == Op::Append ? end : s.op == Op::Join ? last : s.time;
                items_.push_back({start, s.tween.get(), i});
                last = start;
                end = std::max(end, start + span(*s.tween));
                break;
            }
            case Op::Interval:
                // A tween joined straight after an interval starts together with the gap, not
                // after it.
                last = end;
                end += s.time;
                break;
            case Op::Prepend:
                // Only the items placed so far move; a later Insert still counts its seconds from
                // 0.
                for (Item& item : items_) item.start += s.time;
                last += s.time;
                end += s.time;
                break;
            case Op::Callback:
            case Op::AppendCallback: {
                double at = s.op == Op::Callback ? s.time : end;
                items_.push_back({at, nullptr, i});
                end = std::max(end, at);
                break;
            }
        }
    }
    // Joined items share a start, and a plain sort could swap them.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    duration_ = end;
}

void Sequence::ResolveDuration() {
    if (started_) return;
    // The inner durations must be settled first, since Layout adds them up.
    for (Step& s : steps_)
        if (s.tween) s.tween->ResolveDuration();
    Layout();
}

void Sequence::Capture() {
    ResolveDuration();
}

// The items mirror the steps (laid out on every change), in fewer bytes to walk each frame.
bool Sequence::TargetsAlive() const {
    // One dead target is enough for Advance to discard the whole sequence.
    for (const Item& item : items_)
        if (item.tween && !item.tween->TargetsAlive()) return false;
    return true;
}

bool Sequence::HasTarget(const TweenId& target) const {
    for (const Item& item : items_)
        if (item.tween && item.tween->HasTarget(target)) return true;
    return false;
}

void Sequence::Render(int64_t loop, double time, bool callbacks) {
    double d = duration_;
    double at = time;
    // Both ends bypass the ease, so the playhead lands exactly on 0 or the duration.
    if (d > 0 && ease_ != Ease::Linear && time > 0 && time < d) at = Progress(time) * d;
    // Going back to an earlier loop replays from loop 0 up to the wanted one.
    if (loop < loop_) Rewind();
    while (loop_ < loop) {
        double loopEnd = loopType_ == LoopType::Yoyo && loop_ % 2 == 1 ? 0 : d;
        // Finishes each loop the frame has run past, so its remaining callbacks still fire. In a 1
        // s Yoyo, going from 0.9 in loop 0 to 0.8 in loop 1 passes 0.9 to 1, then 1 to 0.8.
        Pass(playhead_, loopEnd, callbacks);
        if (!active_ && callbacks) return;
        playhead_ = loopEnd;
        ++loop_;
        // Also puts the playhead back to 0 and clears rendered_, so callbacks at 0 fire again.
        // Yoyo keeps both and carries on from the turning point.
        if (loopType_ != LoopType::Yoyo) RewindItems();
    }
    Pass(playhead_, at, callbacks);
    playhead_ = at;
}

void Sequence::Rewind() {
    RewindItems();
    loop_ = 0;
}

void Sequence::RewindItems() {
    // Last to first, so that where several tweens change the same value, the earliest one's start
    // value is written last and stays.
    for (size_t i = items_.size(); i-- > 0;) {
        Tween* t = items_[i].tween;
        if (!t || !t->started_) continue;
        t->Rewind();
        t->position_ = 0;
        // Lets Visit render the tween again even when its position is still 0.
        t->updated_ = false;
        t->finishedInParent_ = false;
    }
    playhead_ = 0;
    rendered_ = false;
}

void Sequence::Pass(double from, double to, bool callbacks) {
    bool forward = to >= from;
    // A callback at the starting point normally belongs to the pass before; on the first pass
    // there is none, so the start is included.
    bool includeFrom = !rendered_;
    rendered_ = true;
    size_t n = items_.size();
    for (size_t k = 0; k < n; ++k) {
        // Playing backwards visits the items in reverse order.
        Item& item = items_[forward ? k : n - 1 - k];
        if (item.tween) {
            Visit(item, to, callbacks);
        } else if (callbacks) {
            const double e = kPlayheadEpsilon;
            double t = item.start;
            // With a callback at 0.1, a pass ending at 0.0999995 fires it, and the next pass,
            // starting there, does not.
            bool crossed = forward ? (t > from + e || (includeFrom && t >= from - e)) && t <= to + e
                                   : t >= to - e && t < from - e;
            auto& callback = steps_[item.step].callback;
            if (crossed && callback) Guard("Sequence callback", callback);
        }
        // A callback may have ended the sequence, so the walk stops at once.
        if (callbacks && !active_) return;
    }
}

void Sequence::Visit(Item& item, double to, bool callbacks) {
    Tween& t = *item.tween;
    // The tween's own time: for a start of 1, a delay of 0.5 and a playhead at 2 it is 0.5.
    double p = to - item.start - t.delay_;
    if (!t.started_) {
        // Only a tween not yet started is skipped; one already started must still be brought back
        // to 0 when the playhead moves before it.
        if (p < -kPlayheadEpsilon) return;
        t.StartPlaying(callbacks);
        if (callbacks && !active_) return;
    }
    double full = t.FullDuration();
    p = std::clamp(p, 0.0, full);
    // A tween resting at either end is not rendered again and gets no further OnUpdate.
    if (t.updated_ && p == t.position_) return;
    t.updated_ = true;
    t.position_ = p;
    bool done = t.RenderPosition(p, callbacks);
    if (callbacks) {
        if (!active_) return;
        Call(t.onUpdate_, "Tween.OnUpdate");
    }
    if (!done) {
        // Leaving the end, as Yoyo does on its way back, lets OnComplete fire at the next arrival.
        t.finishedInParent_ = false;
    } else if (!t.finishedInParent_) {
        t.finishedInParent_ = true;
        if (callbacks && active_) Call(t.onComplete_, "Tween.OnComplete");
    }
}

void Sequence::OnEnded(detail::EndKind kind) {
    // The tweens inside end with it: on a kill each runs its OnKill; a completion already ran
    // theirs as the playhead passed them.
    auto inner = kind == detail::EndKind::Killed ? detail::EndKind::Killed : detail::EndKind::Discarded;
    for (Step& s : steps_) {
        if (!s.tween || !s.tween->active_) continue;
        // Set directly, because Kill refuses a tween that has a parent.
        s.tween->active_ = false;
        s.tween->completed_ = completed_;
        s.tween->OnEnded(inner);
    }
    TweenBase::OnEnded(kind);
}

void Sequence::Release() {
    TweenBase::Release();
    for (Step& s : steps_)
        if (s.tween) s.tween->Release();
    // The items point at tweens the steps own, so they go first.
    items_.clear();
    steps_.clear();
}

}  // namespace engine
