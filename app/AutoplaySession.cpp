/*
 * Plays the game without a person, by injecting taps and key presses and advancing the world one
 * frame at a time through step(). playMission() is the centre: it binds to the scene with begin()
 * if needed, waits for the match, lets the bot play, fills in the result and moves on with
 * nextMission(). When the screen offers no way on, reload() loads the scene again and binds to the
 * new match and bot. The held references can change during any of this, so playMission() fetches
 * its pointers again after waiting.
 */
#include "app/AutoplaySession.h"

#include <algorithm>
#include <cstdio>

#include "content/gameplay/GameplayScene.h"
#include "content/gameplay/GameplayTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/FindObject.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/coroutine/Coroutine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Hero.h"
#include "game/fighters/ObjectPooling.h"
#include "game/match/AutoPlayer.h"
#include "game/match/GameManager.h"
#include "game/screens/PopupBase.h"
#include "game/services/UiCanvas_RewardVideo.h"

namespace app {

namespace {
// Turns waits given in seconds into frame counts: 30 seconds become about 1800 turns of a loop.
constexpr float kFrame = 1.f / 60.f;
constexpr int kStartupFrames = 6 * 60;
constexpr int kLookEvery = 30;  // frames between two looks at the screen while waiting
// Frames a match gets to start by itself. The looks fall on frames 29, 59 and so on, so the first
// one that may press the start button is frame 209.
constexpr int kAutoStartFrames = 180;
}  // namespace

std::string MissionResult::line() const {
    char buf[192];
    write(buf, sizeof buf);
    return buf;
}

void MissionResult::write(char* out, size_t size) const {
    std::snprintf(out, size, "mission %d %s rounds %d shots %d hits %d head_hits %d coins %d seconds %.1f",
                  mission, finished ? (won ? "win" : "loss") : "unfinished", rounds, shots, hits, headHits,
                  coins, static_cast<double>(seconds));
}

AutoplaySession::AutoplaySession(eng::Engine& engine, float skill, uint64_t seed, std::function<bool()> frame)
    : engine_(&engine), skill_(skill), seed_(seed), frame_(std::move(frame)) {}

GameManager* AutoplaySession::match() const {
    return match_.get();
}

AutoPlayer* AutoplaySession::bot() const {
    return bot_.get();
}

// The first figure of each pair is the pool's size, the second the objects in use. With no pool
// present the default values of PoolSizes are printed, and text beyond the buffer is cut off by
// snprintf.
void AutoplaySession::poolReport(char* out, size_t size) const {
    PoolSizes p;
    if (const ObjectPooling* pool = ObjectPooling::ins.get()) p = pool->sizes();
    std::snprintf(out, size,
                  "arrows %ld/%ld enemies %ld/%ld coins %ld/%ld headshot_effects %ld/%ld hit_effects %ld/%ld "
                  "numbers %ld/%ld platforms %ld/%ld objects %zu coroutine_frames %zu",
                  p.arrows.size, p.arrows.inUse, p.enemies.size, p.enemies.inUse, p.coins.size, p.coins.inUse,
                  p.headshotEffects.size, p.headshotEffects.inUse, p.hitEffects.size, p.hitEffects.inUse,
                  p.numbers.size, p.numbers.inUse, p.platforms.size, p.platforms.inUse,
                  engine_->objectCount(), eng::CoroutineFramePool::liveFrames());
}

bool AutoplaySession::step() {
    if (!frame_()) return false;
    ++frames_;
    return true;
}

// Looks for the match first, then gives the start-up scene up to 360 frames to bring it, and only
// then loads the game scene directly. An engine without objects ends the wait at once. reload()
// calls this again to bind to the new scene's match.
bool AutoplaySession::begin() {
    eng::GameObject* go = eng::GameObject::find("GameManager");
    // The start-up scene goes on to the game by itself after a moment.
    for (int i = 0; i < kStartupFrames && !go && engine_->objectCount() > 0; ++i) {
        if (!step()) return false;
        go = eng::GameObject::find("GameManager");
    }
    if (!go || !go->getComponent<GameManager>()) {
        if (!engine_->loadSceneNow(std::string(content::kGamePlayScene))) return false;
        go = eng::GameObject::find("GameManager");
    }
    if (!go) return false;
    match_ = go->getComponent<GameManager>();
    attachBot();
    return match_.get() != nullptr;
}

// An AutoPlayer already on the match object is kept with its seed and settings, so calling begin()
// twice on one scene adds no second bot and does not restart its random sequence.
void AutoplaySession::attachBot() {
    GameManager* m = match_.get();
    if (!m) return;
    AutoPlayer* bot = m->gameObject().getComponent<AutoPlayer>();
    if (!bot) {
        bot = m->gameObject().addComponent<AutoPlayer>();
        bot->match = m;
        bot->skill = skill_;
        // Each mission's hand differs, yet the whole run follows from the seed.
        bot->setSeed(seed_ * 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(missionsBegun_));
        bot->arrowShape.massAlong = content::arrowMassCentreAlong();
        bot->arrowShape.tipAlong = content::kArrowTipAt / content::kArrowTipDistance;
    }
    bot_ = bot;
}

// False can mean that the object is missing, that it has no RectTransform or that the frame
// callback ended the run; callers cannot tell these apart.
bool AutoplaySession::tap(const char* name) {
    eng::GameObject* go = eng::GameObject::find(name);
    eng::RectTransform* rt = go ? go->getComponent<eng::RectTransform>() : nullptr;
    return rt && tap(*rt);
}

bool AutoplaySession::closeVideoStandIn() {
    auto* canvas = eng::findObjectOfType<UiCanvas_RewardVideo>(false);
    eng::Button* close = canvas && canvas->isShown() ? canvas->BtnClose.get() : nullptr;
    eng::RectTransform* rt = close ? close->gameObject().getComponent<eng::RectTransform>() : nullptr;
    return rt && tap(*rt);
}

// Taps the centre: x 100 with width 40 gives 120. Press and release are a frame apart so the input
// code sees the button held, and a full tap therefore uses two frames.
bool AutoplaySession::tap(eng::RectTransform& rt) {
    const eng::Rect r = rt.screenRect();
    const eng::Vec2 at{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    eng::Input::injectPointerDown(at);
    if (!step()) return false;
    eng::Input::injectPointerUp(at);
    return step();
}

bool AutoplaySession::tapWhenShown(const char* name, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
        if (eng::GameObject* go = eng::GameObject::find(name); go && go->getComponent<eng::RectTransform>())
            return tap(name);
        if (!step()) return false;
    }
    return false;
}

bool AutoplaySession::waitForRound(float maxSeconds) {
    for (int i = 0; i < static_cast<int>(maxSeconds / kFrame); ++i) {
        if (GameManager::is_gameStart) return true;
        if (i % kLookEvery == kLookEvery - 1) {
            // A pop-up (the trial-skin offer, a reward) stands between the bot and the match: back out.
            if (closeVideoStandIn()) continue;
            if (GameManager::popupBase) {
                eng::Input::injectKeyPress(eng::Key::Escape);
            } else if (i >= kAutoStartFrames && eng::GameObject::find("BtnTapToStart")) {
                // Nothing started by itself (the replay and next-level buttons start the match soon after).
                if (!tap("BtnTapToStart")) return false;
                // The tap has already run its frames, so the step below is skipped. Turns are
                // counted, not frames, so tapping stretches the wait a little.
                continue;
            }
        }
        if (!step()) return false;
    }
    return GameManager::is_gameStart;
}

bool AutoplaySession::playMission(MissionResult& out, float maxSeconds) {
    // Cleared first, so after an early return the caller finds no figures left from the mission
    // before.
    out = MissionResult{};
    if (!match_ && !begin()) return false;
    GameManager* m = match_.get();
    DataHolder* holder = DataHolder::Instance();
    if (!m || !holder) return false;
    out.mission = holder->gameData.missionNum + 1;
    // Counted before the wait, because a reload during it attaches a new bot whose seed is mixed
    // from this number.
    ++missionsBegun_;
    if (!waitForRound(30.f)) {
        QC_LOG_WARN(
            "Autoplay: the match of mission {} did not start from the screen; loading the scene again",
            out.mission);
        reload();
        if (!waitForRound(30.f)) {
            QC_LOG_ERROR("Autoplay: the match of mission {} never started", out.mission);
            return false;
        }
    }
    // The reload above may have replaced the whole scene, so the pointer taken before the wait
    // must not be used any more.
    m = match_.get();
    AutoPlayer* bot = bot_.get();
    if (!m || !bot) return false;
    // Tally, coins and clock all start here, once the match is running, so the waiting time and
    // earlier missions stay out of the result.
    bot->tally = {};
    const int coins0 = m->getCoin();
    const float t0 = eng::Time::time();
    const int roundsInMission = static_cast<int>(m->currentMission.enemyInfos.size());
    for (long i = 0; GameManager::is_gameStart && eng::Time::time() - t0 < maxSeconds; ++i) {
        // An offer opened over the match (the trial skin when a replay starts) is closed as a player
        // would: with it open the bot's drags land on the pop-up, not the bow.
        if (i % kLookEvery == kLookEvery - 1) {
            if (closeVideoStandIn()) continue;
            if (GameManager::popupBase) eng::Input::injectKeyPress(eng::Key::Escape);
        }
        if (!step()) return false;
    }
    // Fetched again because the frames just run may have removed the match or the bot.
    m = match_.get();
    bot = bot_.get();
    if (!m || !bot) return false;
    const Hero* hero = m->hero.get();
    // The loop also ends at the time limit, with the match still running; that counts as neither
    // finished nor won.
    out.finished = !GameManager::is_gameStart;
    out.won = out.finished && hero && !hero->is_die;
    // currentRound counts from zero: a defeat with currentRound 1 in a mission of three rounds
    // gives 2, a win gives 3. The clamp keeps odd values within the mission.
    out.rounds = out.won ? roundsInMission : std::clamp(m->currentRound + 1, 0, roundsInMission);
    out.shots = bot->tally.shots;
    out.hits = bot->tally.hits;
    out.headHits = bot->tally.headHits;
    out.coins = m->getCoin() - coins0;
    out.seconds = eng::Time::time() - t0;
    // An unfinished mission takes the defeat path too; if its buttons do not appear, the scene is
    // loaded again. A failure there does not change this mission's result.
    nextMission(out.won);
    return true;
}

void AutoplaySession::nextMission(bool won) {
    // The result panel's buttons come a few seconds after the end; the continue offer one second after
    // a defeat, with a ten-second count-down.
    bool onScreen = false;
    if (won) {
        onScreen = tapWhenShown("BtnNext", 12.f);
    } else {
        // The replay button is waited for only after the refusal was tapped; if either fails, the
        // reload below takes over.
        onScreen = tapWhenShown("BtnCancel", 8.f) && tapWhenShown("BtnReplay", 12.f);
    }
    if (!onScreen) {
        QC_LOG_WARN(
            "Autoplay: no {} button on screen after the mission (time scale {}, {}); loading the "
            "scene again",
            won ? "next-level" : "replay", eng::Time::timeScale(),
            GameManager::popupBase ? "a pop-up open" : "no pop-up");
        reload();
    }
}

void AutoplaySession::reload() {
    // The whole game scene again from the saved records, as the home button does: a win already
    // advanced missionNum, a loss keeps it.
    ++reloads_;
    // Told before the references are dropped and the new scene is built, so the observer can
    // separate what follows from play.
    if (onReload_) onReload_();
    match_.reset();
    bot_.reset();
    // The flag is static and outlives the scene. Left true, it would make waitForRound() take the
    // old match for the new one.
    GameManager::is_gameStart = false;
    if (!engine_->loadSceneNow(std::string(content::kGamePlayScene))) return;
    // One frame, so the new scene has started (pools filled, staircase built) before anyone looks.
    if (!step()) return;
    begin();
}

}  // namespace app
