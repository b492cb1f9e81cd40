#pragma once
// The bot's run of missions: the "GamePlay" scene with an AutoPlayer on the hero's side, one mission
// after another from the current save. Between rounds it taps the screen's buttons as a player would:
// the start button, and after a defeat the continue offer's refusal and then replay, after a win the
// next level; an open pop-up is closed with the back key. When the screen offers no way on, the game
// scene is loaded again from the saved records (as the home button does), with a log line.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace eng {
class Engine;
}
class AutoPlayer;
class GameManager;

namespace eng {
class RectTransform;
}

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
    // The same into the caller's buffer, without the heap.
    void write(char* out, size_t size) const;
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
    // Times the game scene was loaded again because a mission could not start or finish.
    int reloads() const { return reloads_; }
    // Called as such a load begins (a run files what the new scene builds apart from play).
    void onReload(std::function<void()> observer) { onReload_ = std::move(observer); }
    // "arrows 14/2 enemies 6/1 ... objects 900 coroutine_frames 12": each pool's size and how many of
    // its objects are out of it, then the scene's objects and the coroutine frames alive.
    // Written into the caller's buffer, so a report adds nothing to the run's allocation figures.
    void poolReport(char* out, size_t size) const;
    GameManager* match() const;
    AutoPlayer* bot() const;

  private:
    bool step();
    void attachBot();
    // Refuses the continue and replays the mission, or goes on to the next one after a win.
    void nextMission(bool won);
    bool waitForRound(float maxSeconds);
    // Waits (game and real time alike, at most `seconds` of frames) until the named button is on screen,
    // then taps it: a press at its centre, the release a frame later. False when it never showed.
    bool tapWhenShown(const char* name, float seconds);
    bool tap(const char* name);
    bool tap(eng::RectTransform& rt);
    // The test back-end's video stand-in (the hidden video after a win) waits for its close button, as
    // a person would press it. True when it was showing and was tapped.
    bool closeVideoStandIn();
    void reload();

    eng::Engine* engine_;
    float skill_;
    uint64_t seed_;
    std::function<bool()> frame_;
    eng::Ref<GameManager> match_;
    eng::Ref<AutoPlayer> bot_;
    long frames_ = 0;
    int missionsBegun_ = 0;
    int reloads_ = 0;
    std::function<void()> onReload_;
};

}  // namespace app
