#pragma once
// Heap allocations of the whole process, on every thread, so a program can say how many its frames
// make. The counts move only in a program that replaces the allocator with
// engine/core/HeapCounterAllocator.h; a sanitizer build brings its own allocator and counts nothing.
// Relaxed counters: they cost next to nothing and are read between frames, never to order anything.
#include <atomic>
#include <cstdint>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QC_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QC_HEAP_SANITIZED 1
#endif
#if defined(__GLIBC__) && !defined(QC_HEAP_SANITIZED)
#define QC_HEAP_COUNTS_MALLOC 1
#endif

namespace eng {

class HeapCounter {
  public:
    // Called on every operator new once it is counted (a benchmark's check for a measured window);
    // it runs inside the allocator, so it must not allocate.
    using NewHook = void (*)();

    // Every operator new, whatever its form.
    static inline std::atomic<uint64_t> news{0};
    // malloc, calloc and realloc, each new's block included; only where they can be replaced (glibc).
    static inline std::atomic<uint64_t> mallocs{0};
    // The parts of news and mallocs made inside an eng::SaveScope: saves are rare and must allocate.
    static inline std::atomic<uint64_t> saveNews{0};
    static inline std::atomic<uint64_t> saveMallocs{0};

#if defined(QC_HEAP_SANITIZED)
    static constexpr bool kCounted = false;
#else
    static constexpr bool kCounted = true;
#endif
#if defined(QC_HEAP_COUNTS_MALLOC)
    static constexpr bool kMallocCounted = true;
#else
    static constexpr bool kMallocCounted = false;
#endif

    // nullptr for none.
    static void setNewHook(NewHook hook) {
        newHook_.store(hook, std::memory_order_relaxed);
    }
    static NewHook newHook() {
        return newHook_.load(std::memory_order_relaxed);
    }

  private:
    static inline std::atomic<NewHook> newHook_{nullptr};
};

}  // namespace eng
