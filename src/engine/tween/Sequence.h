#pragma once
// A sequence: tweens and callbacks placed on one timeline, played as one tween. Its timeline is
// laid out when it starts (so set-up calls made on a tween after adding it still count) and
// cannot change afterwards. A tween inside it takes its start values when the sequence reaches
// it, and is controlled through the sequence only. Sequences run their timeline linearly unless
// given an ease.
//
// Loops replay the whole timeline: Restart puts every tween back to its start values and fires
// the callbacks again; Yoyo plays it backwards every other loop (a callback fires whenever the
// playhead crosses it). Incremental counts as Restart here.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public TweenSetters<Sequence, Tween> {
    using Base = TweenSetters<Sequence, Tween>;

  public:
    static std::shared_ptr<Sequence> Create();

    // After everything added so far.
    std::shared_ptr<Sequence> Append(const TweenPtr& tween);
    // At the start of the last thing appended or inserted.
    std::shared_ptr<Sequence> Join(const TweenPtr& tween);
    // At `seconds` from the sequence's start.
    std::shared_ptr<Sequence> Insert(float seconds, const TweenPtr& tween);
    std::shared_ptr<Sequence> AppendInterval(float seconds);
    // Moves everything added so far `seconds` later.
    std::shared_ptr<Sequence> PrependInterval(float seconds);
    std::shared_ptr<Sequence> InsertCallback(float seconds, std::function<void()> callback);
    std::shared_ptr<Sequence> AppendCallback(std::function<void()> callback);

    // Only for Sequence::Create; make_shared needs it public.
    struct Token {};
    explicit Sequence(Token);

  protected:
    void Render(int64_t loop, double time, bool callbacks) override;
    void Rewind() override;
    bool TargetsAlive() const override;
    bool HasTarget(const TweenId& target) const override;
    void ResolveDuration() override;
    void Capture() override;
    void OnEnded(detail::EndKind kind) override;
    void Release() override;

  private:
    enum class Op : uint8_t { Append, Join, Insert, Interval, Prepend, Callback, AppendCallback };
    struct Step {
        Op op;
        double time = 0;
        TweenPtr tween;
        std::function<void()> callback;
    };
    struct Item {
        double start = 0;
        Tween* tween = nullptr;  // owned by its step; none for a callback
        size_t step = 0;
    };

    bool Unlocked(const char* what);
    bool Accepts(const TweenPtr& tween, const char* what);
    std::shared_ptr<Sequence> Add(Step step);
    void Layout();
    // Moves the playhead from `from` to `to` inside one loop, in either direction.
    void Pass(double from, double to, bool callbacks);
    // Every tween back at its start values, the playhead at 0.
    void RewindItems();
    void Visit(Item& item, double to, bool callbacks);

    std::vector<Step> steps_;
    std::vector<Item> items_;  // by start time, then in the order added
    bool laidOut_ = false;
    bool rendered_ = false;  // has shown its state at 0 in the current loop
    int64_t loop_ = 0;
    double playhead_ = 0;
};

using SequencePtr = std::shared_ptr<Sequence>;

}  // namespace engine
