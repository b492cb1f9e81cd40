#pragma once
// A weak handle to a scene object or component: reads empty once its target is destroyed. Callbacks
// that may outlive a frame hold one of these and test it before acting.
#include <type_traits>
#include <typeinfo>

#include "engine/core/Object.h"

namespace eng {

// Logs which handle was read through while empty, then aborts (debug builds only).
[[noreturn]] void emptyRefAccess(const char* typeName, const char* op);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : id_(target ? static_cast<const Object*>(target)->objectId() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        // The id was taken from a T, and a recycled slot carries a new generation, so the cast is sound.
        return static_cast<T*>(Object::resolve(id_));
    }
    // Reaching through an empty handle is a bug in the caller: debug builds say so and stop, where a
    // release build would crash without a word.
    T* operator->() const { return checked("->"); }
    T& operator*() const { return *checked("*"); }
    explicit operator bool() const { return get() != nullptr; }
    bool valid() const { return get() != nullptr; }
    void reset() { id_ = {}; }

    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }

  private:
    T* checked([[maybe_unused]] const char* op) const {
        T* p = get();
#ifndef NDEBUG
        if (!p) emptyRefAccess(typeid(T).name(), op);
#endif
        return p;
    }
    ObjectId id_{};
};

}  // namespace eng
