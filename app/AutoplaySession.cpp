#include "app/AutoplaySession.h"

#include <algorithm>
#include <cstdio>

#include "content/gameplay/GameplayScene.h"
#include "content/gameplay/GameplayTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Hero.h"
#include "game/match/AutoPlayer.h"
#include "game/match/GameManager.h"

namespace app {

std::string MissionResult::line() const {
    char buf[192];
    std::snprintf(buf, sizeof buf,
                  "mission %d %s rounds %d shots %d hits %d head_hits %d coins %d seconds %.1f", mission,
                  finished ? (won ? "win" : "loss") : "unfinished", rounds, shots, hits, headHits, coins,
                  static_cast<double>(seconds));
    return buf;
}

AutoplaySession::AutoplaySession(eng::Engine& engine, float skill, uint64_t seed, std::function<bool()> frame)
    : engine_(&engine), skill_(skill), seed_(seed), frame_(std::move(frame)) {}

GameManager* AutoplaySession::match() const {
    return match_.get();
}

AutoPlayer* AutoplaySession::bot() const {
    return bot_.get();
}

bool AutoplaySession::step() {
    if (!frame_()) return false;
    ++frames_;
    return true;
}

bool AutoplaySession::begin() {
    eng::GameObject* go = eng::GameObject::find("GameManager");
    if (!go || !go->getComponent<GameManager>()) {
        if (!engine_->loadSceneNow(std::string(content::kGamePlayScene))) return false;
        go = eng::GameObject::find("GameManager");
    }
    if (!go) return false;
    match_ = go->getComponent<GameManager>();
    attachBot();
    return match_.get() != nullptr;
}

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

bool AutoplaySession::waitForRound(float maxSeconds) {
    const float until = eng::Time::time() + maxSeconds;
    while (!GameManager::is_gameStart) {
        if (eng::Time::time() > until) return false;
        if (!step()) return false;
    }
    return true;
}

bool AutoplaySession::playMission(MissionResult& out, float maxSeconds) {
    out = MissionResult{};
    if (!match_ && !begin()) return false;
    GameManager* m = match_.get();
    DataHolder* holder = DataHolder::Instance();
    if (!m || !holder) return false;
    out.mission = holder->gameData.missionNum + 1;
    ++missionsBegun_;
    if (!waitForRound(30.f)) {
        QC_LOG_ERROR("Autoplay: the match of mission {} never started", out.mission);
        return false;
    }
    m = match_.get();
    AutoPlayer* bot = bot_.get();
    if (!m || !bot) return false;
    bot->tally = {};
    const int coins0 = m->getCoin();
    const float t0 = eng::Time::time();
    const int roundsInMission = static_cast<int>(m->currentMission.enemyInfos.size());
    while (GameManager::is_gameStart && eng::Time::time() - t0 < maxSeconds)
        if (!step()) return false;
    m = match_.get();
    bot = bot_.get();
    if (!m || !bot) return false;
    const Hero* hero = m->hero.get();
    out.finished = !GameManager::is_gameStart;
    out.won = out.finished && hero && !hero->is_die;
    out.rounds = out.won ? roundsInMission : std::clamp(m->currentRound + 1, 0, roundsInMission);
    out.shots = bot->tally.shots;
    out.hits = bot->tally.hits;
    out.headHits = bot->tally.headHits;
    out.coins = m->getCoin() - coins0;
    out.seconds = eng::Time::time() - t0;
    nextMission(out.won);
    return true;
}

void AutoplaySession::nextMission(bool /*won*/) {
    // The whole game scene again from the saved records, as the home button does: the win already
    // advanced missionNum, a loss keeps it.
    match_.reset();
    bot_.reset();
    GameManager::is_gameStart = false;
    if (!engine_->loadSceneNow(std::string(content::kGamePlayScene))) return;
    begin();
}

}  // namespace app
