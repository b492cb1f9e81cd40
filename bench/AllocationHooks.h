#pragma once
// Counts a benchmark's heap allocations through the engine's counting allocator: gNews every C++
// allocation, gMallocs every C one (Box2D's b2Alloc uses malloc) and each new's block, gSaveNews the
// news made while saving records (eng::SaveScope), rare events that must allocate. Exactly one source
// file of a program includes this (it brings the allocator's definitions).
#include <atomic>
#include <cstdint>

#include "engine/core/HeapCounterAllocator.h"

namespace {
std::atomic<uint64_t>& gNews = eng::HeapCounter::news;
std::atomic<uint64_t>& gMallocs = eng::HeapCounter::mallocs;
std::atomic<uint64_t>& gSaveNews = eng::HeapCounter::saveNews;
volatile bool gMeasuring = false;
// A debugger breakpoint here shows who allocates inside the measured frames.
[[gnu::noinline]] void allocationWhileMeasuring() {
    asm volatile("");
}
void flagAllocationWhileMeasuring() {
    if (gMeasuring) allocationWhileMeasuring();
}
[[maybe_unused]] const bool gMeasuringHookSet =
    (eng::HeapCounter::setNewHook(&flagAllocationWhileMeasuring), true);
}  // namespace
