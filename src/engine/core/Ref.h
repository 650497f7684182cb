#pragma once
// engine::Ref<T>: a weak handle to a scene object or component. It compares equal to none once
// its target is destroyed; dereferencing a dead handle throws DeadObject.
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <typename T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target && target->IsAlive()) {
            life_ = target->LifeBlock();
            ptr_ = target;
        }
    }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : life_(other.life_), ptr_(other.ptr_) {}

    bool alive() const { return life_ && life_->object != nullptr; }
    explicit operator bool() const { return alive(); }

    // None when dead, never a dangling pointer.
    T* get_if() const { return alive() ? ptr_ : nullptr; }
    T* get() const {
        if (!alive()) throw DeadObject("access to a destroyed or missing object");
        return ptr_;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }

    // Identity: two handles to one object are equal; every dead handle equals none.
    bool operator==(const Ref& o) const {
        if (!alive() || !o.alive()) return alive() == o.alive();
        return life_ == o.life_;
    }
    bool operator==(std::nullptr_t) const { return !alive(); }
    template <typename U>
    bool operator==(const Ref<U>& o) const {
        if (!alive() || !o.alive()) return alive() == o.alive();
        return life_.get() == o.life_.get();
    }
    bool operator==(const T* p) const { return get_if() == p; }

    // Key for hashing and ordering: stable for the handle's life, not reused while it is held.
    const void* key() const { return life_.get(); }

    template <typename U>
    Ref<U> As() const {
        Ref<U> r;
        if (auto* p = dynamic_cast<U*>(get_if())) {
            r.life_ = life_;
            r.ptr_ = p;
        }
        return r;
    }

  private:
    template <typename U>
    friend class Ref;
    std::shared_ptr<detail::LifeBlock> life_;
    T* ptr_ = nullptr;
};

}  // namespace engine

template <typename T>
struct std::hash<engine::Ref<T>> {
    size_t operator()(const engine::Ref<T>& r) const noexcept { return std::hash<const void*>()(r.key()); }
};
