/*
 * Builds the tweens behind the public factories. Small accessor structs give each property the
 * same Get and Set, and a PropertyTweener templated on the accessor works through them, so driving
 * another property takes little more than another accessor. Factories for transforms go through
 * Make and those for getter and setter functions through MakeFunctionTween; both end in
 * detail::Register, which adds the tween to the manager before the caller receives it. Set-up
 * chained on the returned pointer thus acts on a tween that is already registered.
 */
#include "engine/tween/Tweens.h"

#include <optional>

namespace engine::tween {
namespace {

using engine::detail::PropertyTweener;

// The transform accessors hold a plain pointer and keep nothing alive. The TweenId that Make
// builds from the same transform is what ties the tween to the object's life.
struct PositionAccess {
    Transform* t;
    Vector3 Get() const { return t->position(); }
    void Set(const Vector3& v) const { t->SetPosition(v); }
};

struct LocalPositionAccess {
    Transform* t;
    Vector3 Get() const { return t->localPosition(); }
    void Set(const Vector3& v) const { t->SetLocalPosition(v); }
};

// One coordinate of a vector property, the others read back on every write so that tweens on the
// other axes can run alongside.
template <float Vector3::*Axis, Vector3 (Transform::*Getter)() const, void (Transform::*Setter)(Vector3)>
struct AxisAccess {
    // Axis, getter and setter are template arguments, so each combination is a type of its own and
    // the transform pointer is the only thing stored.
    Transform* t;
    float Get() const { return (t->*Getter)().*Axis; }
    void Set(float v) const {
        Vector3 p = (t->*Getter)();
        p.*Axis = v;
        (t->*Setter)(p);
    }
};

struct LocalScaleAccess {
    Transform* t;
    Vector3 Get() const { return t->localScale(); }
    void Set(const Vector3& v) const { t->SetLocalScale(v); }
};

struct WorldAngleAccess {
    Transform* t;
    float Get() const { return t->eulerZ(); }
    void Set(float z) const { t->SetEulerZ(z); }
};

// Works through the whole local Euler triple: x and y are read back as they stand at the moment of
// writing, and only z is replaced.
struct LocalAngleAccess {
    Transform* t;
    float Get() const { return t->localEulerAngles().z; }
    void Set(float z) const {
        Vector3 e = t->localEulerAngles();
        e.z = z;
        t->SetLocalEulerAngles(e);
    }
};

// Either function may be empty. An empty getter reads as V{} and an empty setter drops the value,
// where calling an empty std::function would throw std::bad_function_call.
template <typename V>
struct FunctionAccess {
    std::function<V()> getter;
    std::function<void(V)> setter;
    V Get() const { return getter ? getter() : V{}; }
    void Set(const V& v) const {
        if (setter) setter(v);
    }
    // Destroys whatever these two closures captured without waiting for the accessor itself to go,
    // which matters when a lambda holds a shared pointer. Afterwards Get yields V{} and Set does
    // nothing. The transform accessors have no such method because they own nothing.
    void Release() {
        getter = nullptr;
        setter = nullptr;
    }
};

// A cannot be deduced from the arguments, so callers name both the value type and the accessor.
// The rotate mode stays empty except for the two angle factories, Rotate and LocalRotate.
template <typename V, typename A>
std::shared_ptr<Tweener<V>> Make(Transform& t, V to, float duration, std::optional<RotateMode> rotate = {}) {
    return detail::Register(
        std::make_shared<PropertyTweener<V, A>>(TweenId(&t), A{&t}, to, duration, rotate));
}

// The local-scale setter takes a vector; the overload set needs a pick.
constexpr void (Transform::*kSetLocalScale)(Vector3) = &Transform::SetLocalScale;

// A tween made of nothing but its duration: it has no target object and Render writes nothing, so
// what it offers is the passing of time and the callbacks hung on it.
class IntervalTween final : public Tween {
  public:
    explicit IntervalTween(double seconds) : Tween(TweenId{}, seconds) {}

  protected:
    void Render(int64_t, double, bool) override {}
};

}  // namespace

Vector3Tween Move(Transform& t, Vector3 to, float duration) {
    return Make<Vector3, PositionAccess>(t, to, duration);
}
Vector3Tween LocalMove(Transform& t, Vector3 to, float duration) {
    return Make<Vector3, LocalPositionAccess>(t, to, duration);
}
// The six one-axis position factories differ only in the member, getter and setter they name here.
// Getter and setter must belong to the same space, or the coordinates read back would be written
// into the wrong one.
FloatTween MoveX(Transform& t, float to, float duration) {
    return Make<float, AxisAccess<&Vector3::x, &Transform::position, &Transform::SetPosition>>(t, to,
                                                                                               duration);
}
FloatTween MoveY(Transform& t, float to, float duration) {
    return Make<float, AxisAccess<&Vector3::y, &Transform::position, &Transform::SetPosition>>(t, to,
                                                                                               duration);
}
FloatTween MoveZ(Transform& t, float to, float duration) {
    return Make<float, AxisAccess<&Vector3::z, &Transform::position, &Transform::SetPosition>>(t, to,
                                                                                               duration);
}
FloatTween LocalMoveX(Transform& t, float to, float duration) {
    return Make<float, AxisAccess<&Vector3::x, &Transform::localPosition, &Transform::SetLocalPosition>>(
        t, to, duration);
}
FloatTween LocalMoveY(Transform& t, float to, float duration) {
    return Make<float, AxisAccess<&Vector3::y, &Transform::localPosition, &Transform::SetLocalPosition>>(
        t, to, duration);
}
FloatTween LocalMoveZ(Transform& t, float to, float duration) {
    return Make<float, AxisAccess<&Vector3::z, &Transform::localPosition, &Transform::SetLocalPosition>>(
        t, to, duration);
}

Vector3Tween Scale(Transform& t, Vector3 to, float duration) {
    return Make<Vector3, LocalScaleAccess>(t, to, duration);
}
// Uniform scale writes all three axes, so 2 becomes (2, 2, 2) and z is changed too.
Vector3Tween Scale(Transform& t, float to, float duration) {
    return Scale(t, Vector3{to, to, to}, duration);
}
FloatTween ScaleX(Transform& t, float to, float duration) {
    return Make<float, AxisAccess<&Vector3::x, &Transform::localScale, kSetLocalScale>>(t, to, duration);
}
FloatTween ScaleY(Transform& t, float to, float duration) {
    return Make<float, AxisAccess<&Vector3::y, &Transform::localScale, kSetLocalScale>>(t, to, duration);
}
FloatTween ScaleZ(Transform& t, float to, float duration) {
    return Make<float, AxisAccess<&Vector3::z, &Transform::localScale, kSetLocalScale>>(t, to, duration);
}

// The mode is not acted on here; it travels through Make to the tweener.
FloatTween Rotate(Transform& t, float toZ, float duration, RotateMode mode) {
    return Make<float, WorldAngleAccess>(t, toZ, duration, mode);
}
FloatTween LocalRotate(Transform& t, float toZ, float duration, RotateMode mode) {
    return Make<float, LocalAngleAccess>(t, toZ, duration, mode);
}
FloatTween Spin(Transform& t, float degrees, float seconds) {
    auto spin = LocalRotate(t, degrees, seconds, RotateMode::LocalAxisAdd);
    // Each loop adds the same turn to where the last one ended, and -1 repeats without end: 90
    // degrees in 2 seconds stands at 90 after 2 seconds and 180 after 4. Linear easing keeps the
    // speed even across the seam between loops, where a curve would make every turn slow down and
    // pick up again.
    spin->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental);
    return spin;
}

// With an empty TweenId no object's destruction ends this tween. When the functions capture
// something that can die first, use an overload with a target or kill the tween in time.
FloatTween To(std::function<float()> getter, std::function<void(float)> setter, float to, float duration) {
    return To(TweenId{}, std::move(getter), std::move(setter), to, duration);
}

// Shared body of the overloads that take a target. Those are plain functions so that callers can
// pass lambdas: V could not be deduced from a lambda through std::function.
template <typename V>
std::shared_ptr<Tweener<V>> MakeFunctionTween(TweenId target, std::function<V()> getter,
                                              std::function<void(V)> setter, V to, float duration) {
    using P = PropertyTweener<V, FunctionAccess<V>>;
    return detail::Register(std::make_shared<P>(
        std::move(target), FunctionAccess<V>{std::move(getter), std::move(setter)}, to, duration));
}

FloatTween To(TweenId target, std::function<float()> getter, std::function<void(float)> setter, float to,
              float duration) {
    return MakeFunctionTween<float>(std::move(target), std::move(getter), std::move(setter), to, duration);
}
Vector3Tween To(TweenId target, std::function<Vector3()> getter, std::function<void(Vector3)> setter,
                Vector3 to, float duration) {
    return MakeFunctionTween<Vector3>(std::move(target), std::move(getter), std::move(setter), to, duration);
}
ColorTween To(TweenId target, std::function<Color()> getter, std::function<void(Color)> setter, Color to,
              float duration) {
    return MakeFunctionTween<Color>(std::move(target), std::move(getter), std::move(setter), to, duration);
}

TweenPtr Interval(float seconds) {
    // Negative and NaN lengths both fail the comparison and become 0. Naming Tween explicitly
    // converts the pointer to the base type first, so Register answers the base pointer and the
    // private class stays inside this file.
    return detail::Register<Tween>(std::make_shared<IntervalTween>(seconds > 0 ? seconds : 0));
}

TweenPtr DelayedCall(float seconds, std::function<void()> callback, bool independent) {
    // The callback is attached after the tween is registered, which is early enough because the
    // first update comes in the next tween phase. Even a delay of 0 therefore does not run the
    // callback inside this call.
    auto t = Interval(seconds);
    t->OnComplete(std::move(callback))->SetUpdate(independent);
    return t;
}

SequencePtr NewSequence() {
    return Sequence::Create();
}

}  // namespace engine::tween
