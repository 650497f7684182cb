#pragma once
// What tweens are looked up by: an integer, a text or an object. Matching is by kind and value,
// so the integer 5 never matches the text "5". An object is a scene object or component (by its
// life block, so a destroyed one is seen as gone), a transform (living as long as its object), or
// any other target by address.
#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class TweenId {
  public:
    enum class Kind : uint8_t { None, Int, String, Object };

    TweenId() = default;
    TweenId(std::nullptr_t) {}
    template <std::integral I>
    requires(!std::same_as<I, bool> && !std::same_as<I, char>) TweenId(I value)
        : kind_(Kind::Int), int_(static_cast<int64_t>(value)) {}
    TweenId(bool) = delete;
    TweenId(const char* text) : kind_(Kind::String), text_(text ? text : "") {}
    TweenId(std::string text) : kind_(Kind::String), text_(std::move(text)) {}
    TweenId(std::string_view text) : kind_(Kind::String), text_(text) {}

    // Objects by pointer or reference; a null pointer or a dead handle is an object id that
    // matches nothing.
    template <typename T>
    requires std::is_class_v<T> TweenId(T* target) {
        if constexpr (std::is_base_of_v<Object, T>)
            SetObject(static_cast<const Object*>(target));
        else if constexpr (std::is_same_v<std::remove_cv_t<T>, Transform>)
            SetTransform(target);
        else
            SetAddress(static_cast<const void*>(target));
    }
    template <typename T>
    requires(std::is_base_of_v<Object, T> || std::is_same_v<std::remove_cv_t<T>, Transform>)
        TweenId(T& target)
        : TweenId(&target) {}
    template <typename T>
    TweenId(const Ref<T>& target) : TweenId(target.get_if()) {}

    Kind kind() const { return kind_; }
    bool IsNone() const { return kind_ == Kind::None; }
    bool IsObject() const { return kind_ == Kind::Object; }
    int64_t AsInt() const { return int_; }
    const std::string& AsString() const { return text_; }
    const void* ObjectKey() const { return key_; }
    // An object id is alive until its object is destroyed (a null or dead handle never was);
    // targets without a life block always are, and so are ids of the other kinds.
    bool Alive() const {
        if (kind_ != Kind::Object) return true;
        return key_ && (!life_ || life_->object != nullptr);
    }
    void Prefetch() const {
        if (life_) __builtin_prefetch(life_.get());
    }

    bool operator==(const TweenId& other) const;

    // For log lines: 5, "5", object #12.
    std::string ToString() const;

  private:
    void SetObject(const Object* object);
    void SetTransform(const Transform* transform);
    void SetAddress(const void* address);

    Kind kind_ = Kind::None;
    const void* key_ = nullptr;
    std::shared_ptr<detail::LifeBlock> life_;  // read on every update of a tween's target
    int64_t int_ = 0;
    std::string text_;
};

}  // namespace engine
