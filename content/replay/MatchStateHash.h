#pragma once
// A fingerprint of the match as it stands: every fighter's hit points, life and pose (each part's
// world position and rotation), every arrow in play, the score and coins, and the text of every
// saved record. Two runs with the same fingerprint ended in the same state, to the bit.
#include <cstdint>
#include <string>

namespace content {

struct MatchState {
    uint64_t hash = 0;
    int fighters = 0, arrows = 0;
    int score = 0, coins = 0;
    float heroHp = 0;
    bool heroAlive = false;
    int missionNum = -1;  // the saved mission index, -1 without a data holder

    std::string hex() const;
    // "state_hash <hex>" and then the figures a person reads, one line.
    std::string line() const;
};

// Reads the loaded scene; every part missing (no match, no data holder) simply adds nothing.
MatchState matchState();

}  // namespace content
