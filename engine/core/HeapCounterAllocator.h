#pragma once
// The counting allocator behind eng::HeapCounter: replaces the global operator new and delete set and,
// with glibc, malloc, calloc and realloc (C code such as Box2D's b2Alloc and SQLite allocates there).
// The replacements are definitions, so exactly one source file of a program includes this header.
// A sanitizer brings its own allocator: there this header defines nothing and nothing is counted.
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/core/HeapCounter.h"
#include "engine/prefs/SaveScope.h"

#if !defined(QC_HEAP_SANITIZED)

namespace eng::heap_counter_detail {

inline void countNew() {
    HeapCounter::news.fetch_add(1, std::memory_order_relaxed);
    if (SaveScope::active()) HeapCounter::saveNews.fetch_add(1, std::memory_order_relaxed);
    if (HeapCounter::NewHook hook = HeapCounter::newHook()) hook();
}

[[maybe_unused]] inline void countMalloc() {
    HeapCounter::mallocs.fetch_add(1, std::memory_order_relaxed);
    if (SaveScope::active()) HeapCounter::saveMallocs.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace eng::heap_counter_detail

#if defined(QC_HEAP_COUNTS_MALLOC)
// glibc's own entry points stay reachable under these names, so the public ones can count and pass on.
extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);

extern "C" void* malloc(size_t size) noexcept {
    eng::heap_counter_detail::countMalloc();
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) noexcept {
    eng::heap_counter_detail::countMalloc();
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) noexcept {
    eng::heap_counter_detail::countMalloc();
    return __libc_realloc(p, size);
}
#endif

void* operator new(std::size_t size) {
    eng::heap_counter_detail::countNew();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    eng::heap_counter_detail::countNew();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    eng::heap_counter_detail::countNew();
#if defined(QC_HEAP_COUNTS_MALLOC)
    // aligned_alloc passes by malloc: its block is counted here, as every other new's is.
    eng::heap_counter_detail::countMalloc();
#endif
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
// These operators are the allocator here: every new above takes its block from malloc (or
// aligned_alloc), so free is its match, whatever GCC assumes about the replaced operators.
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

#endif  // QC_HEAP_SANITIZED
