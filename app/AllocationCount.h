#pragma once
// Counts the program's heap allocations (operator new and, with glibc, malloc, calloc and realloc
// too), so a run can say how many its frames make. A relaxed counter costs next to nothing.
#include <cstdint>

namespace app {

uint64_t allocationCount();
// The part of allocationCount() made while saving (inside an eng::SaveScope on any thread).
uint64_t saveAllocationCount();
// True when malloc itself is counted (glibc); otherwise only operator new is.
bool mallocCounted();
// False in a sanitizer build, whose allocator counts nothing here.
bool allocationsCounted();
// Resident memory of the process in MiB, 0 where it cannot be read.
double residentMb();

}  // namespace app
