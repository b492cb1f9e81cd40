// The libFuzzer program of one entry, chosen at build time with QC_FUZZ_ENTRY.
#include <cstdlib>

#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qc::fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A broken property is a crash to libFuzzer, so it keeps the input as a reproducer.
    if (!qc::fuzz::QC_FUZZ_ENTRY({data, size})) std::abort();
    return 0;
}
