#pragma once
#include <cstdint>

namespace eng {

// A process-wide creation counter for drawable components: the last tie-breaker of the draw order,
// so equal sorting orders draw in creation order on every run.
inline uint64_t nextDrawSequence() {
    static uint64_t next = 0;
    return ++next;
}

}  // namespace eng
