/*
 * Gives each object its id and life block, and clears the block's pointer on destruction.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<int64_t> gNextInstanceId{1};
}

Object::Object() : instanceId_(gNextInstanceId++), life_(std::make_shared<detail::LifeBlock>()) {
    life_->object = this;
}

Object::~Object() {
    life_->object = nullptr;
}

}  // namespace engine
