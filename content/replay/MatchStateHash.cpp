/*
 * Walks the loaded scene once and feeds fighters, arrows, match figures and saved records into one
 * running hash, while filling the readable fields of MatchState. The hash depends on the order of
 * the add calls, so reordering, adding or dropping one changes every fingerprint and breaks
 * comparison with recorded ones.
 */
#include "content/replay/MatchStateHash.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Fnv1a.h"
#include "engine/core/GameObject.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Hero.h"
#include "game/fighters/Person.h"
#include "game/match/GameManager.h"

namespace content {
namespace {

// Adds a part before its children and goes down the whole tree, so child order counts as well as
// position. Depth (z) is left out.
void addPose(eng::Fnv1a& h, const eng::Transform& t) {
    const eng::Vec3 p = t.position();
    h.add(p.x).add(p.y).add(t.rotationZ());
    for (size_t i = 0; i < t.childCount(); ++i) addPose(h, *t.child(i));
}

}  // namespace

std::string MatchState::hex() const {
    return eng::Fnv1a::toHex(hash);
}

// The mission is printed counting from 1: saved index 0 reads "mission 1", and -1, without a data
// holder, reads "mission 0".
std::string MatchState::line() const {
    char buf[224];
    std::snprintf(buf, sizeof buf,
                  "state_hash %s fighters %d arrows %d score %d coins %d hero_hp %.2f hero %s mission %d",
                  hex().c_str(), fighters, arrows, score, coins, static_cast<double>(heroHp),
                  heroAlive ? "alive" : "down", missionNum + 1);
    return buf;
}

MatchState matchState() {
    MatchState s;
    eng::Fnv1a h;
    // Objects in creation order, which is the same in every run of the same input.
    eng::Engine::get().forEachObject([&](eng::GameObject& go) {
        if (!go.activeInHierarchy()) return;
        // An object with a Person counts as a fighter even if it is tagged "Arrow", since the tag
        // is tested only afterwards.
        if (const Person* p = go.getComponent<Person>()) {
            ++s.fighters;
            h.addText(go.name()).add(p->HP_current).add(p->is_die);
            addPose(h, go.transform());
        } else if (go.compareTag("Arrow")) {
            ++s.arrows;
            const eng::Vec3 pos = go.transform().position();
            h.addText("arrow").add(pos.x).add(pos.y).add(go.transform().rotationZ());
        }
    });
    if (eng::GameObject* go = eng::GameObject::find("GameManager"))
        if (const GameManager* m = go->getComponent<GameManager>()) {
            s.score = m->score;
            s.coins = m->getCoin();
            h.add(s.score).add(s.coins).add(m->currentRound);
            if (const Hero* hero = m->hero.get()) {
                s.heroHp = hero->HP_current;
                s.heroAlive = !hero->is_die;
            }
        }
    if (const DataHolder* d = DataHolder::Instance()) {
        s.missionNum = d->gameData.missionNum;
        // The casts give the five different record types one common pointer type for the list.
        // Each name goes in before its text.
        for (const E_SavedRecord* r : {static_cast<const E_SavedRecord*>(&d->heroData),
                                       static_cast<const E_SavedRecord*>(&d->gameData),
                                       static_cast<const E_SavedRecord*>(&d->archeryData),
                                       static_cast<const E_SavedRecord*>(&d->achievementData),
                                       static_cast<const E_SavedRecord*>(&d->dailyGiftData)})
            h.addText(r->namePre).addText(r->toText());
    }
    // A static flag, so it is added even when the scene has no GameManager.
    h.add(GameManager::is_gameStart);
    s.hash = h.value();
    return s;
}

}  // namespace content
