#pragma once
// Tween factories. Each makes a tween, hands it to the current engine's tween manager and answers
// it for further set-up; it takes its first update in the next tween phase. The target object is
// the tween's target for liveness (a destroyed one ends the tween silently) and for by-target
// control. Targets that are not scene objects or components (a material, a plain value) are
// matched by address and never seen as destroyed.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace engine::tween {

using FloatTween = std::shared_ptr<Tweener<float>>;
using Vector3Tween = std::shared_ptr<Tweener<Vector3>>;
using ColorTween = std::shared_ptr<Tweener<Color>>;

// Positions, world or local; the one-axis kinds keep the other coordinates as they are.
Vector3Tween Move(Transform& transform, Vector3 to, float duration);
Vector3Tween LocalMove(Transform& transform, Vector3 to, float duration);
FloatTween MoveX(Transform& transform, float to, float duration);
FloatTween MoveY(Transform& transform, float to, float duration);
FloatTween MoveZ(Transform& transform, float to, float duration);
FloatTween LocalMoveX(Transform& transform, float to, float duration);
FloatTween LocalMoveY(Transform& transform, float to, float duration);
FloatTween LocalMoveZ(Transform& transform, float to, float duration);

// Local scale.
Vector3Tween Scale(Transform& transform, Vector3 to, float duration);
Vector3Tween Scale(Transform& transform, float to, float duration);
FloatTween ScaleX(Transform& transform, float to, float duration);
FloatTween ScaleY(Transform& transform, float to, float duration);
FloatTween ScaleZ(Transform& transform, float to, float duration);

// The z angle in degrees, world or local.
FloatTween Rotate(Transform& transform, float toZ, float duration, RotateMode mode = RotateMode::Fast);
FloatTween LocalRotate(Transform& transform, float toZ, float duration, RotateMode mode = RotateMode::Fast);
// Turns by `degrees` every `seconds`, linearly, for ever (until killed).
FloatTween Spin(Transform& transform, float degrees, float seconds);

// A value read by `getter` when the tween starts and written by `setter` on every update. With a
// target, the target's liveness and identity count as for the other kinds.
FloatTween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration);
FloatTween To(TweenId target, std::function<float()> getter, std::function<void(float)> setter, float to,
              float duration);
Vector3Tween To(TweenId target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                Vector3 to, float duration);
ColorTween To(TweenId target, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
              float duration);

// Nothing moves; for waiting, with callbacks.
TweenPtr Interval(float seconds);
// `callback` once `seconds` have passed (independent: of real time, whatever the time scale).
TweenPtr DelayedCall(float seconds, std::function<void()> callback, bool independent = false);

SequencePtr NewSequence();

namespace detail {

template <typename P>
std::shared_ptr<P> Register(std::shared_ptr<P> tween) {
    TweenManager::Instance().Add(tween);
    return tween;
}

template <typename T>
struct ColorAccess {
    T* target;
    Color Get() const { return target->color(); }
    void Set(const Color& c) const { target->SetColor(c); }
};

template <typename T>
struct AlphaAccess {
    T* target;
    float Get() const { return target->color().a; }
    void Set(float a) const {
        Color c = target->color();
        c.a = a;
        target->SetColor(c);
    }
};

template <typename T>
struct VolumeAccess {
    T* target;
    float Get() const { return target->volume(); }
    void Set(float v) const { target->SetVolume(v); }
};

}  // namespace detail

// What colour and volume tweens can drive, whoever wrote the type.
template <typename T>
concept ColorTarget = requires(T& t, Color c) {
    { t.color() } -> std::convertible_to<Color>;
    t.SetColor(c);
};
template <typename T>
concept VolumeTarget = requires(T& t, float v) {
    { t.volume() } -> std::convertible_to<float>;
    t.SetVolume(v);
};

// The colour of anything with `Color color() const` and `void SetColor(Color)`: sprite renderers,
// text meshes, images, materials.
template <ColorTarget T>
ColorTween ColorTo(T& target, Color to, float duration) {
    using P = engine::detail::PropertyTweener<Color, detail::ColorAccess<T>>;
    return detail::Register(
        std::make_shared<P>(TweenId(&target), detail::ColorAccess<T>{&target}, to, duration));
}

// Alpha only, the colour kept.
template <ColorTarget T>
FloatTween Fade(T& target, float alpha, float duration) {
    using P = engine::detail::PropertyTweener<float, detail::AlphaAccess<T>>;
    return detail::Register(
        std::make_shared<P>(TweenId(&target), detail::AlphaAccess<T>{&target}, alpha, duration));
}

// The volume of anything with `float volume() const` and `void SetVolume(float)`: audio sources.
template <VolumeTarget T>
FloatTween Volume(T& target, float volume, float duration) {
    using P = engine::detail::PropertyTweener<float, detail::VolumeAccess<T>>;
    return detail::Register(
        std::make_shared<P>(TweenId(&target), detail::VolumeAccess<T>{&target}, volume, duration));
}

}  // namespace engine::tween
