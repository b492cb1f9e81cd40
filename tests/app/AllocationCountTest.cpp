// The program's allocation figures: each allocation once in the total (a new is not counted again
// as the malloc under it), and the part made while saving apart.
#include "app/AllocationCount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/prefs/SaveScope.h"

namespace {

void escape(void* p) {
    asm volatile("" : : "g"(p) : "memory");
}

TEST(AllocationCountTest, EveryAllocationCountsOnceAndSavesApart) {
    if (!app::allocationsCounted()) GTEST_SKIP() << "a sanitizer's allocator is not counted";
    uint64_t total = app::allocationCount(), saves = app::saveAllocationCount();
    void* p = ::operator new(24);
    escape(p);
    ::operator delete(p);
    EXPECT_EQ(app::allocationCount() - total, 1u) << "a new";
    total = app::allocationCount();
    p = std::malloc(24);
    escape(p);
    std::free(p);
    EXPECT_EQ(app::allocationCount() - total, app::mallocCounted() ? 1u : 0u) << "a malloc";
    EXPECT_EQ(app::saveAllocationCount(), saves) << "nothing saved yet";
    {
        const eng::SaveScope save;
        total = app::allocationCount();
        p = ::operator new(24);
        escape(p);
        ::operator delete(p);
    }
    EXPECT_EQ(app::allocationCount() - total, 1u) << "a new while saving";
    EXPECT_EQ(app::saveAllocationCount() - saves, 1u) << "a new while saving";
}

}  // namespace
