#pragma once
// A tween of one value of a target (a position, a scale, an angle, a colour, a volume): read once
// when it starts playing, written on every update.
#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

enum class RotateMode : uint8_t {
    Fast,           // the shortest way to the angle
    FastBeyond360,  // the full amount: from 0 to -360 is one whole turn
    LocalAxisAdd,   // the angle is added to the current one
};

namespace detail {

inline float Plus(float a, float b) {
    return a + b;
}
inline Vector3 Plus(Vector3 a, Vector3 b) {
    return a + b;
}
inline Color Plus(Color a, Color b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
inline float Minus(float a, float b) {
    return a - b;
}
inline Vector3 Minus(Vector3 a, Vector3 b) {
    return a - b;
}
inline Color Minus(Color a, Color b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
inline float Times(float a, double s) {
    return static_cast<float>(a * s);
}
inline Vector3 Times(Vector3 a, double s) {
    return a * static_cast<float>(s);
}
inline Color Times(Color a, double s) {
    auto f = static_cast<float>(s);
    return {a.r * f, a.g * f, a.b * f, a.a * f};
}
inline double Magnitude(float a) {
    return std::fabs(a);
}
inline double Magnitude(Vector3 a) {
    return a.Length();
}
inline double Magnitude(Color a) {
    return std::sqrt(a.r * a.r + a.g * a.g + a.b * a.b + a.a * a.a);
}

// The shortest signed turn from one angle to another, in (-180, 180].
inline float ShortestTurn(float from, float to) {
    float d = std::fmod(to - from, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d <= -180.f) d += 360.f;
    return d;
}

}  // namespace detail

template <typename V>
class Tweener : public TweenSetters<Tweener<V>, Tween> {
    using Base = TweenSetters<Tweener<V>, Tween>;

  public:
    // Starts from `value` (relative: the current value plus `value`) and shows it at once; the
    // end stays the one the tween was made with.
    std::shared_ptr<Tweener> From(V value, bool relative = false) {
        if (this->LockedForSetUp("From")) return this->Me();
        start_ = relative ? detail::Plus(Read(), value) : value;
        startSet_ = true;
        Write(start_);
        return this->Me();
    }
    // Turns it round: from the end it was made with to the value the target has now.
    std::shared_ptr<Tweener> From() {
        if (this->LockedForSetUp("From")) return this->Me();
        V current = Read();
        start_ = ResolveEnd(current);
        end_ = current;
        startSet_ = endSet_ = true;
        Write(start_);
        return this->Me();
    }

    V StartValue() const { return start_; }
    V EndValue() const { return end_; }

  protected:
    Tweener(TweenId target, V end, double duration, std::optional<RotateMode> rotate)
        : Base(std::move(target), duration), input_(end), end_(end), speed_(duration) {
        if (rotate) {
            angular_ = true;
            rotateMode_ = *rotate;
        }
    }

    virtual V Read() = 0;
    virtual void Write(const V& value) = 0;

    void Capture() override {
        if (!startSet_) start_ = Read();
        if (!endSet_) end_ = ResolveEnd(start_);
        change_ = detail::Minus(end_, start_);
        if (this->speedBased_ && !durationFixed_) this->duration_ = SpeedDuration(change_);
        durationFixed_ = true;
    }

    void ResolveDuration() override {
        if (!this->speedBased_ || this->started_ || durationFixed_) return;
        V from = startSet_ ? start_ : Read();
        V to = endSet_ ? end_ : ResolveEnd(from);
        this->duration_ = SpeedDuration(detail::Minus(to, from));
        durationFixed_ = true;
    }

    void Render(int64_t loop, double time, bool) override {
        double d = this->duration_;
        V value;
        if (time >= d)
            value = end_;
        else if (time <= 0)
            value = start_;
        else
            value = detail::Plus(start_, detail::Times(change_, this->Progress(time)));
        if (this->loopType_ == LoopType::Incremental && loop > 0)
            value = detail::Plus(value, detail::Times(change_, static_cast<double>(loop)));
        Write(value);
    }

  private:
    V ResolveEnd(const V& start) const {
        if constexpr (std::is_same_v<V, float>) {
            if (angular_) {
                if (this->relative_ || rotateMode_ == RotateMode::LocalAxisAdd) return start + input_;
                if (rotateMode_ == RotateMode::Fast) return start + detail::ShortestTurn(start, input_);
                return input_;
            }
        }
        return this->relative_ ? detail::Plus(start, input_) : input_;
    }

    double SpeedDuration(const V& change) const {
        if (speed_ <= 0) {
            Log::Warning("Tween: a speed-based tween needs a positive speed; it ends at once");
            return 0;
        }
        return detail::Magnitude(change) / speed_;
    }

    V input_;
    V start_{};
    V end_;
    V change_{};
    double speed_;  // the duration given, read as units per second when speed-based
    bool startSet_ = false, endSet_ = false, durationFixed_ = false;
    bool angular_ = false;
    RotateMode rotateMode_ = RotateMode::Fast;
};

namespace detail {

// A Tweener over an accessor: `V Get()` and `void Set(const V&)`, optionally `Release()` to drop
// what it holds once the tween is gone.
template <typename V, typename Accessor>
class PropertyTweener final : public Tweener<V> {
  public:
    PropertyTweener(TweenId target, Accessor accessor, V end, double duration,
                    std::optional<RotateMode> rotate = std::nullopt)
        : Tweener<V>(std::move(target), end, duration, rotate), accessor_(std::move(accessor)) {}

  protected:
    V Read() override { return accessor_.Get(); }
    void Write(const V& value) override { accessor_.Set(value); }
    void Release() override {
        Tweener<V>::Release();
        if constexpr (requires { accessor_.Release(); }) accessor_.Release();
    }

  private:
    Accessor accessor_;
};

}  // namespace detail
}  // namespace engine
