#pragma once
// The heap allocations of the bot's frames, split between the frames inside a round and those that start
// or end a mission or show what comes between two. Saves are counted apart by the program and left out.
#include <cstdint>

#include "app/AllocationCount.h"
#include "engine/core/Engine.h"
#include "game/match/GameManager.h"

namespace qc_test {

inline uint64_t playAllocations() {
    return app::allocationCount() - app::saveAllocationCount();
}

struct FrameAllocationTally {
    bool counting = false;
    long frames = 0, roundFrames = 0, boundaryFrames = 0, firstInRound = -1, firstBetween = -1;
    uint64_t inRounds = 0, between = 0;

    // One frame of the session, counted once `counting` is set; the session's step function.
    bool step(eng::Engine& engine) {
        const bool fighting = GameManager::is_gameStart;
        const uint64_t before = playAllocations();
        engine.step(1.f / 60.f);
        ++frames;
        if (!counting) return true;
        const uint64_t made = playAllocations() - before;
        if (fighting && GameManager::is_gameStart) {
            if (made && firstInRound < 0) firstInRound = frames;
            inRounds += made;
            ++roundFrames;
        } else {
            if (made && firstBetween < 0) firstBetween = frames;
            between += made;
            ++boundaryFrames;
        }
        return true;
    }
};

}  // namespace qc_test
