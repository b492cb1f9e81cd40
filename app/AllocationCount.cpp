#include "app/AllocationCount.h"

#include <cstdio>

// The program's one counting allocator.
#include "engine/core/HeapCounterAllocator.h"

namespace app {

// Where malloc is counted each new is counted there too (its block comes from malloc), so malloc's
// count alone is the total.
uint64_t allocationCount() {
    const auto& count = eng::HeapCounter::kMallocCounted ? eng::HeapCounter::mallocs : eng::HeapCounter::news;
    return count.load(std::memory_order_relaxed);
}

uint64_t saveAllocationCount() {
    const auto& count =
        eng::HeapCounter::kMallocCounted ? eng::HeapCounter::saveMallocs : eng::HeapCounter::saveNews;
    return count.load(std::memory_order_relaxed);
}

bool mallocCounted() {
    return eng::HeapCounter::kMallocCounted;
}

bool allocationsCounted() {
    return eng::HeapCounter::kCounted;
}

double residentMb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmRSS: %lf kB", &kb) == 1) break;
    std::fclose(f);
    return kb / 1024.0;
}

}  // namespace app
