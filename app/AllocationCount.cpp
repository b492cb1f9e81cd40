#include "app/AllocationCount.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "engine/prefs/SaveScope.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QC_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define QC_SANITIZED 1
#endif

namespace {
[[maybe_unused]] std::atomic<uint64_t> gAllocations{0};
[[maybe_unused]] std::atomic<uint64_t> gSaveAllocations{0};

[[maybe_unused]] void count() {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (eng::SaveScope::active()) gSaveAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// A sanitizer brings its own allocator: nothing is counted there.
#if !defined(QC_SANITIZED)
#if defined(__GLIBC__)
// glibc's own entry points stay reachable under these names, so the public ones can count and pass on.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);

extern "C" void* malloc(size_t size) noexcept {
    count();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size) noexcept {
    count();
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t size) noexcept {
    count();
    return __libc_realloc(p, size);
}
#define QC_NEW_COUNT()
#else
#define QC_NEW_COUNT() count()
#endif

// Every new takes its block from malloc (counted there with glibc), so free is its match.
void* operator new(std::size_t size) {
    QC_NEW_COUNT();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    QC_NEW_COUNT();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    QC_NEW_COUNT();
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
    QC_NEW_COUNT();
    const size_t a = static_cast<size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
#endif  // QC_SANITIZED

namespace app {

uint64_t allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

uint64_t saveAllocationCount() {
    return gSaveAllocations.load(std::memory_order_relaxed);
}

bool mallocCounted() {
#if defined(__GLIBC__) && !defined(QC_SANITIZED)
    return true;
#else
    return false;
#endif
}

bool allocationsCounted() {
#if defined(QC_SANITIZED)
    return false;
#else
    return true;
#endif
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
