#pragma once
// Box2D 2.4.1 as Debian ships it times every step and island with gettimeofday and has no switch for
// it. libbox2d calls gettimeofday through its PLT, so this definition takes its place while
// gBox2dTimers is false; the benchmarks' own clocks are steady_clock (clock_gettime). A definition:
// exactly one source file of a program includes this.
#include <sys/time.h>

#include <ctime>

namespace {
bool gBox2dTimers = false;
}
extern "C" int gettimeofday(struct timeval* tv, void*) noexcept {
    if (!gBox2dTimers) {
        *tv = {};
        return 0;
    }
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tv->tv_sec = ts.tv_sec;
    tv->tv_usec = ts.tv_nsec / 1000;
    return 0;
}
