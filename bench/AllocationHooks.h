#pragma once
// Counts a benchmark's heap allocations: every C++ allocation goes through the replaced operators
// below; C allocations (Box2D's b2Alloc uses malloc) are counted through glibc's hook-free entry
// points. The replacements are definitions, so exactly one source file of a program includes this.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "engine/prefs/SaveScope.h"

namespace {
std::atomic<unsigned long long> gNews{0};
std::atomic<unsigned long long> gMallocs{0};
// The part of gNews made while saving records (eng::SaveScope): rare events that must allocate.
std::atomic<unsigned long long> gSaveNews{0};
volatile bool gMeasuring = false;
// A debugger breakpoint here shows who allocates inside the measured frames.
[[gnu::noinline]] void allocationWhileMeasuring() {
    asm volatile("");
}
}  // namespace

extern "C" void* __libc_malloc(size_t size);
extern "C" void* __libc_calloc(size_t count, size_t size);
extern "C" void* __libc_realloc(void* p, size_t size);

extern "C" void* malloc(size_t size) noexcept {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) noexcept {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* p, size_t size) noexcept {
    gMallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

void* operator new(std::size_t size) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    if (eng::SaveScope::active()) gSaveNews.fetch_add(1, std::memory_order_relaxed);
    if (gMeasuring) allocationWhileMeasuring();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    gNews.fetch_add(1, std::memory_order_relaxed);
    if (eng::SaveScope::active()) gSaveNews.fetch_add(1, std::memory_order_relaxed);
    if (gMeasuring) allocationWhileMeasuring();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return ::operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    if (eng::SaveScope::active()) gSaveNews.fetch_add(1, std::memory_order_relaxed);
    if (gMeasuring) allocationWhileMeasuring();
    size_t a = static_cast<size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return ::operator new(size, align);
}
// These operators are the allocator here: every new above takes its block from malloc, so free is its
// match, whatever GCC assumes about the replaced operators.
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
