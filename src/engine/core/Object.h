#pragma once
// Base of everything that lives in a scene. Each object owns a small life block that weak
// handles share; destroying the object clears it, so a handle to a dead object reads as none.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace engine {

class Object;

namespace detail {
struct LifeBlock {
    Object* object = nullptr;
};
}  // namespace detail

// Thrown when game code dereferences a handle whose target is gone; the exception boundary logs it.
class DeadObject : public std::runtime_error {
  public:
    explicit DeadObject(const std::string& what) : std::runtime_error(what) {}
};

class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the process and never reused.
    int64_t GetInstanceID() const { return instanceId_; }
    bool IsAlive() const { return life_->object != nullptr; }

    const std::shared_ptr<detail::LifeBlock>& LifeBlock() const { return life_; }

  protected:
    // Called when the object is torn down: handles read none from here on.
    void Kill() { life_->object = nullptr; }

  private:
    int64_t instanceId_;
    std::shared_ptr<detail::LifeBlock> life_;
};

}  // namespace engine
