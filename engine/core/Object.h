#pragma once
// Base of everything a Ref can point at. Each live object owns a slot in a generational table, so a
// handle to a destroyed object reads empty instead of dangling (Box2D-style ids).
#include <cstdint>
#include <vector>

namespace eng {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    constexpr bool operator==(const ObjectId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId objectId() const { return id_; }

    // The live object for an id, or nullptr once it has been destroyed.
    static Object* resolve(ObjectId id);

private:
    ObjectId id_;
};

}  // namespace eng
