/*
 * Fills in, compares and prints tween ids: the setters record an object's address and, where it
 * has one, its life block and instance id, which equality and the log text then read according to
 * kind.
 */
#include "engine/tween/TweenId.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void TweenId::SetObject(const Object* object) {
    kind_ = Kind::Object;
    // The kind is already set, so a null or dead object leaves an object id with a null key, which
    // equals nothing, whereas two ids of kind None are equal.
    if (!object || !object->IsAlive()) return;
    key_ = object;
    life_ = object->LifeBlock();
    int_ = object->GetInstanceID();
}

void TweenId::SetTransform(const Transform* transform) {
    kind_ = Kind::Object;
    if (!transform || !transform->gameObject().IsAlive()) return;
    key_ = transform;
    // A transform borrows its game object's life block, so its id stops being alive with that
    // object.
    life_ = transform->gameObject().LifeBlock();
    int_ = transform->gameObject().GetInstanceID();
}

void TweenId::SetAddress(const void* address) {
    kind_ = Kind::Object;
    // With life_ left empty, Alive() only checks that this address is not null.
    key_ = address;
}

bool TweenId::operator==(const TweenId& other) const {
    if (kind_ != other.kind_) return false;
    switch (kind_) {
        case Kind::None:
            return true;
        case Kind::Int:
            return int_ == other.int_;
        case Kind::String:
            return text_ == other.text_;
        case Kind::Object:
            // Null keys (dead handles) match nothing; the life block tells apart two objects that
            // were given the same address one after the other.
            return key_ && key_ == other.key_ && life_ == other.life_;
    }
    return false;
}

std::string TweenId::ToString() const {
    switch (kind_) {
        case Kind::None:
            return "none";
        case Kind::Int:
            return std::to_string(int_);
        case Kind::String:
            return "\"" + text_ + "\"";
        case Kind::Object:
            if (!key_) return "object (none)";
            return life_ ? "object #" + std::to_string(int_) : "object";
    }
    return "?";
}

}  // namespace engine
