#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"

namespace eng {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Objects live on the main thread only, so the table needs no lock.
struct SlotTable {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never handed out
    std::vector<uint32_t> freeList;
};

SlotTable& table() {
    static SlotTable t;
    return t;
}

}  // namespace

Object::Object() {
    auto& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    auto& t = table();
    Slot& s = t.slots[id_.index];
    s.object = nullptr;
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(id_.index);
}

Object* Object::resolve(ObjectId id) {
    auto& t = table();
    if (id.index == 0 || id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

void emptyRefAccess(const char* typeName, const char* op) {
    int status = 0;
    char* readable = abi::__cxa_demangle(typeName, nullptr, nullptr, &status);
    const char* type = status == 0 && readable ? readable : typeName;
    QC_LOG_ERROR("Ref<{}>: '{}' on an empty handle (never set, or its target was destroyed)", type, op);
    spdlog::default_logger()->flush();
    // The log may go to a file or the console; the reason for the stop always reaches stderr.
    std::fprintf(stderr, "Ref<%s>: '%s' on an empty handle (never set, or its target was destroyed)\n", type,
                 op);
    std::abort();
}

}  // namespace eng
