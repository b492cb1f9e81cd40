// The counting allocator, installed in this test program: what each kind of allocation adds to which
// count, the hook on every new, and saves filed apart per thread.
#include "engine/core/HeapCounter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <thread>

#include "engine/core/HeapCounterAllocator.h"
#include "engine/prefs/SaveScope.h"

using eng::HeapCounter;
using eng::SaveScope;

namespace {

// Keeps the optimiser from pairing an allocation with its release and dropping both.
void escape(void* p) {
    // The asm holds no instruction. Taking p as input and naming memory as clobbered makes the
    // compiler assume the block is used.
    asm volatile("" : : "g"(p) : "memory");
}

// A snapshot of the four counters. Tests compare differences between two snapshots, because the
// rest of the program allocates too and the absolute values mean little.
struct Counts {
    uint64_t news = 0, mallocs = 0, saveNews = 0, saveMallocs = 0;
    static Counts now() {
        return {HeapCounter::news.load(), HeapCounter::mallocs.load(), HeapCounter::saveNews.load(),
                HeapCounter::saveMallocs.load()};
    }
    Counts since(const Counts& before) const {
        return {news - before.news, mallocs - before.mallocs, saveNews - before.saveNews,
                saveMallocs - before.saveMallocs};
    }
};

// The hook is passed as a plain function pointer, so its tally has to be a global. It runs as part
// of a new and must not allocate, or it would add to the counts being measured.
int gHookCalls = 0;
void countHookCall() {
    ++gHookCalls;
}

// One way to allocate, with what it must add. The operator new forms add 1 to both counts, since
// their block is a heap block too; the C functions add 0 to news and 1 to mallocs.
struct AllocationCase {
    const char* what;
    // A plain function pointer, so calling it allocates nothing of its own between the snapshots.
    void (*allocate)();
    uint64_t news;  // and the hook's calls
    uint64_t mallocs;
};

constexpr const char* kUncounted = "a sanitizer's allocator is not counted";

TEST(HeapCounterTest, EachAllocationCountsOnceInItsKindAndEveryNewCallsTheHook) {
    if (!HeapCounter::kCounted) GTEST_SKIP() << kUncounted;
    const AllocationCase cases[] = {
        {"new",
         [] {
             // Calls the operator directly because the compiler may leave out the allocation of a
             // new expression.
             void* p = ::operator new(24);
             escape(p);
             ::operator delete(p);
         },
         1, 1},
        {"new[]",
         [] {
             void* p = ::operator new[](24);
             escape(p);
             ::operator delete[](p);
         },
         1, 1},
        {"nothrow new",
         [] {
             void* p = ::operator new(24, std::nothrow);
             escape(p);
             ::operator delete(p);
         },
         1, 1},
        {"nothrow new[]",
         [] {
             void* p = ::operator new[](24, std::nothrow);
             escape(p);
             ::operator delete[](p);
         },
         1, 1},
        // Its block comes from aligned_alloc, not malloc, yet it is a heap block like any other.
        {"aligned new",
         [] {
             void* p = ::operator new (24, std::align_val_t{64});
             escape(p);
             ::operator delete (p, std::align_val_t{64});
         },
         1, 1},
        {"malloc",
         [] {
             void* p = std::malloc(24);
             escape(p);
             std::free(p);
         },
         0, 1},
        {"calloc",
         [] {
             // 3 times 8 gives the same 24 bytes as the other cases.
             void* p = std::calloc(3, 8);
             escape(p);
             std::free(p);
         },
         0, 1},
        {"realloc",
         [] {
             // With a null pointer realloc acts as malloc, so this is one fresh block.
             void* p = std::realloc(nullptr, 24);
             escape(p);
             std::free(p);
         },
         0, 1},
    };
    HeapCounter::setNewHook(&countHookCall);
    for (const AllocationCase& c : cases) {
        gHookCalls = 0;
        // Just the allocation stands between the two snapshots; the expectations come after, as
        // they may allocate themselves.
        const Counts before = Counts::now();
        c.allocate();
        const Counts made = Counts::now().since(before);
        EXPECT_EQ(made.news, c.news) << c.what;
        // Where malloc calls are not counted the expected number is 0 for each case, even for new.
        EXPECT_EQ(made.mallocs, HeapCounter::kMallocCounted ? c.mallocs : 0) << c.what;
        EXPECT_EQ(gHookCalls, static_cast<int>(c.news)) << c.what;
        EXPECT_EQ(made.saveNews + made.saveMallocs, 0u) << c.what << " outside a save";
    }
    // The hook is static state and would stay set for later tests.
    HeapCounter::setNewHook(nullptr);
    gHookCalls = 0;
    void* p = ::operator new(24);
    escape(p);
    ::operator delete(p);
    EXPECT_EQ(gHookCalls, 0) << "a cleared hook is not called";
}

TEST(HeapCounterTest, AllocationsInsideASaveAreFiledApartOnTheirThreadOnly) {
    if (!HeapCounter::kCounted) GTEST_SKIP() << kUncounted;
    Counts inSave, otherThread;
    {
        const SaveScope save;
        // Taken after the scope is entered, so whatever entering it costs is left out.
        const Counts before = Counts::now();
        void* p = ::operator new(24);
        escape(p);
        ::operator delete(p);
        inSave = Counts::now().since(before);
        std::thread other([&] {
            // Taken inside the thread, after std::thread has set up its own state, so this thread
            // adds just the one new below.
            const Counts start = Counts::now();
            void* q = ::operator new(24);
            escape(q);
            ::operator delete(q);
            otherThread = Counts::now().since(start);
        });
        // Joining inside the scope keeps the save open on the first thread for the other one's
        // whole life, and makes otherThread ready to read.
        other.join();
    }
    EXPECT_EQ(inSave.news, 1u);
    EXPECT_EQ(inSave.saveNews, 1u);
    // Compared with mallocs rather than 1, because both are 0 where malloc calls are not counted.
    EXPECT_EQ(inSave.saveMallocs, inSave.mallocs);
    EXPECT_EQ(otherThread.news, 1u);
    EXPECT_EQ(otherThread.saveNews + otherThread.saveMallocs, 0u)
        << "another thread's save scope is not this one's";
}

}  // namespace
