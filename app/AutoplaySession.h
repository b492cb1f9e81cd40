#pragma once
// The bot's run of missions: the "GamePlay" scene with an AutoPlayer on the hero's side, one mission
// after another from the current save. A lost mission's continue is refused and the mission replayed;
// a won one goes on to the next level, as a player pressing those buttons would.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace eng {
class Engine;
}
class AutoPlayer;
class GameManager;

namespace app {

struct MissionResult {
    int mission = 0;  // the level shown, missionNum + 1, when it started
    bool won = false;
    bool finished = false;  // false: the time limit ended it
    int rounds = 0;
    int shots = 0, hits = 0, headHits = 0;
    int coins = 0;
    float seconds = 0;  // game time from the first round's start to the end

    // "mission 1 win rounds 3 shots 7 hits 6 head_hits 2 coins 30 seconds 41.3"
    std::string line() const;
};

class AutoplaySession {
  public:
    // `frame` steps the world by one frame (and draws and paces it when a window shows it); false
    // stops the run (the window was closed).
    AutoplaySession(eng::Engine& engine, float skill, uint64_t seed, std::function<bool()> frame);

    // Loads the game scene when it is not loaded yet.
    bool begin();
    // Plays the current mission to its end and readies the next one; false when the run stopped or
    // no mission could start.
    bool playMission(MissionResult& out, float maxSeconds = 900.f);

    long frames() const { return frames_; }
    GameManager* match() const;
    AutoPlayer* bot() const;

  private:
    bool step();
    void attachBot();
    // Refuses the continue and replays the mission, or goes on to the next one after a win.
    void nextMission(bool won);
    bool waitForRound(float maxSeconds);

    eng::Engine* engine_;
    float skill_;
    uint64_t seed_;
    std::function<bool()> frame_;
    eng::Ref<GameManager> match_;
    eng::Ref<AutoPlayer> bot_;
    long frames_ = 0;
    int missionsBegun_ = 0;
};

}  // namespace app
