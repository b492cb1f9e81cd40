/*
 * Lends out the duel's arrows, platforms, coins, effects and damage numbers, and stores beaten or
 * spare enemies for reuse. Kinds kept on free lists leave their list when taken and must come back
 * once per loan through their add or reset method, which does not look for duplicates. Coins and
 * headshot effects stay listed for good and become free again by being deactivated. When nothing
 * stored fits, build makes a new object and raises the counter that sizes() later compares with
 * the free lists; enemies are the exception and are never built here.
 */
#include "game/fighters/ObjectPooling.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/E_Behaviour.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/Coin.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/EnemyWardrobe.h"
#include "game/fighters/NumberSpr.h"
#include "game/match/Platform.h"

using namespace eng;

namespace {

// Takes the first live element of a free list; entries whose object was destroyed are dropped.
template <class T>
T* takeFirst(std::vector<Ref<T>>& list) {
    // The entry is erased before it is tested, so dead references leave the list on the way.
    // Returns are added at the back, so the object that has rested longest goes out first.
    while (!list.empty()) {
        T* item = list.front().get();
        list.erase(list.begin());
        if (item) return item;
    }
    return nullptr;
}

template <class T>
void removeFirst(std::vector<Ref<T>>& list, T* item) {
    // An item that is not listed changes nothing, so callers need not check first.
    auto it = std::find_if(list.begin(), list.end(), [item](const Ref<T>& r) { return r.get() == item; });
    if (it != list.end()) list.erase(it);
}

}  // namespace

void ObjectPooling::awake() {
    ins = this;
    scratchArrows_.reserve(16);
    // Arrows in flight and stuck ones are listed until they come back: room for a long volley.
    arrow_play.reserve(2 * kWarmArrows);
}

void ObjectPooling::start() {
    ins = this;
    prewarm();
}

void ObjectPooling::prewarm() {
    E_Behaviour::reserveDelays(kWarmDelays);
    // Arrows in play count too, so a repeated call only tops up: with 10 idle and 4 in play, 2 are
    // built.
    while (static_cast<int>(arrow_idle.size() + arrow_play.size()) < kWarmArrows) {
        GameObject* go = build(arrowTemplate, arrowsBuilt_);
        Arrow* arrow = go ? go->getComponent<Arrow>() : nullptr;
        // Leaving the loop matters: without a new entry the list sizes would never reach the
        // target and the loop would not end.
        if (!arrow) break;  // getArrow says why when it is asked
        arrow_idle.push_back(arrow);
        go->setActive(false);
    }
    while (static_cast<int>(listCoin.size()) < kWarmCoins) {
        GameObject* go = build(coinTemplate, othersBuilt_);
        Coin* c = go ? go->getComponent<Coin>() : nullptr;
        if (go) go->setActive(false);
        if (!c) break;
        listCoin.push_back(c);
    }
    // Counted by objects built, not by list length, because numbers on show are off the list and
    // would be built again.
    while (numbersBuilt_ < kWarmNumbers) {
        GameObject* go = build(effNumTemplate, numbersBuilt_);
        NumberSpr* n = go ? go->getComponent<NumberSpr>() : nullptr;
        if (go) go->setActive(false);  // hidden until its first showing
        if (!n) break;
        listEffnum.push_back(n);
    }
    while (hitEffectsBuilt_ < kWarmHitEffects) {
        GameObject* go = build(effHealth, hitEffectsBuilt_);
        if (!go) break;
        go->setActive(false);  // drops its timed return: it is free now
        listEffHealth.push_back(go);
    }
    while (static_cast<int>(listEffHeadshot.size()) < kWarmHeadshotEffects) {
        GameObject* go = build(effHeadshotTemplate, othersBuilt_);
        if (!go) break;
        go->setActive(false);
        listEffHeadshot.push_back(go);
    }
}

// kindCount is the caller's counter for that kind. A missing template is logged and leaves both
// counters alone; otherwise total and kind rise together, even if the caller then finds the needed
// component absent.
GameObject* ObjectPooling::build(const std::string& path, long& kindCount) {
    GameObject* go = Resources::instantiate(path);
    if (!go) {
        QC_LOG_ERROR("ObjectPooling: no template \"{}\"", path);
        return nullptr;
    }
    ++created_;
    ++kindCount;
    return go;
}

PoolSizes ObjectPooling::sizes() const {
    PoolSizes s;
    // What was built and is not free must be in use: 16 built with 13 on the free list gives 3 in
    // use.
    auto freeList = [](long built, size_t free) { return PoolSize{built, built - static_cast<long>(free)}; };
    s.arrows = freeList(arrowsBuilt_, arrow_idle.size());
    s.platforms = freeList(platformsBuilt_, listPlatform.size());
    s.hitEffects = freeList(hitEffectsBuilt_, listEffHealth.size());
    s.numbers = freeList(numbersBuilt_, listEffnum.size());
    // Scan lists keep lent objects as well, so use is read from the active flag and dead
    // references are left out.
    for (const auto& r : listEffHeadshot)
        if (const GameObject* go = r.get()) {
            ++s.headshotEffects.size;
            if (go->activeSelf()) ++s.headshotEffects.inUse;
        }
    for (const auto& r : listCoin)
        if (const Coin* c = r.get()) {
            ++s.coins.size;
            if (c->gameObject().activeSelf()) ++s.coins.inUse;
        }
    // Enemies have no build counter here, so they are found in the scene; those not in listPeron
    // count as in use.
    Engine::get().forEachObject([&s](GameObject& go) {
        if (go.getComponent<Enemy>()) ++s.enemies.size;
    });
    s.enemies.inUse = s.enemies.size - static_cast<long>(listPeron.size());
    return s;
}

Arrow* ObjectPooling::getArrow(int id) {
    Arrow* arrow = takeFirst(arrow_idle);
    if (!arrow) {
        GameObject* go = build(arrowTemplate, arrowsBuilt_);
        arrow = go ? go->getComponent<Arrow>() : nullptr;
        if (!arrow) {
            QC_LOG_ERROR("ObjectPooling: the arrow template \"{}\" has no Arrow", arrowTemplate);
            return nullptr;
        }
    }
    // Listed as in play from here until resetArrow moves it back to the idle list.
    arrow_play.push_back(arrow);
    if (SpriteRenderer* s = arrow->spr.get()) {
        // A negative id, an id past the end and an empty picture slot all end at the placeholder,
        // so the arrow never keeps the picture of the bow it served before.
        if (id >= 0 && static_cast<size_t>(id) < arrow_sprs.size() && arrow_sprs[static_cast<size_t>(id)]) {
            s->setSprite(arrow_sprs[static_cast<size_t>(id)]);
        } else {
            QC_LOG_WARN("ObjectPooling: no arrow picture for bow {}, showing the placeholder", id);
            s->setSprite(Resources::placeholderSprite());
        }
    }
    arrow->gameObject().setActive(true);
    arrow->onSetup(id);
    return arrow;
}

// Call it once per getArrow: a second call would list the arrow as idle twice and two fighters
// could be given the same one.
void ObjectPooling::resetArrow(Arrow* arrow) {
    if (!arrow) return;
    removeFirst(arrow_play, arrow);
    arrow_idle.push_back(arrow);
    // Detached from the bow, body or obstacle that held it, so that it no longer moves or hides
    // with that object while it waits.
    arrow->transform().setParent(nullptr, true);
    arrow->gameObject().setActive(false);
}

// A stored platform was hidden by addPlatform and is shown again here; a new one is returned just
// as its template made it.
Platform* ObjectPooling::GetPlatform() {
    if (Platform* p = takeFirst(listPlatform)) {
        p->gameObject().setActive(true);
        return p;
    }
    GameObject* go = build(platformTemplate, platformsBuilt_);
    Platform* p = go ? go->getComponent<Platform>() : nullptr;
    if (go && !p)
        QC_LOG_ERROR("ObjectPooling: the platform template \"{}\" has no Platform", platformTemplate);
    return p;
}

void ObjectPooling::addPlatform(Platform* platform) {
    if (!platform) return;
    listPlatform.push_back(platform);
    platform->gameObject().setActive(false);
}

// A stored effect is returned still inactive and is not reserved: the caller must activate it, or
// the next call returns the same one.
GameObject* ObjectPooling::getEffectHeadshot() {
    for (auto& r : listEffHeadshot)
        if (GameObject* go = r.get(); go && !go->activeSelf()) return go;
    GameObject* go = build(effHeadshotTemplate, othersBuilt_);
    if (go) listEffHeadshot.push_back(go);
    return go;
}

// Follows the same rule as the headshot effects: an inactive coin stays free until the caller
// activates it.
Coin* ObjectPooling::getCoin() {
    for (auto& r : listCoin)
        if (Coin* c = r.get(); c && !c->gameObject().activeSelf()) return c;
    GameObject* go = build(coinTemplate, othersBuilt_);
    Coin* c = go ? go->getComponent<Coin>() : nullptr;
    if (go && !c) {
        QC_LOG_ERROR("ObjectPooling: the coin template \"{}\" has no Coin", coinTemplate);
        go->setActive(false);
    }
    if (c) listCoin.push_back(c);
    return c;
}

// Only looks the enemy up. It stays in listPeron until removeEnemy is called, so a caller that
// puts it into play must do that too.
Enemy* ObjectPooling::getEnemy(std::string_view nameEnemy) {
    for (auto& r : listPeron)
        if (Enemy* e = r.get(); e && e->gameObject().name() == nameEnemy) return e;
    return nullptr;
}

int ObjectPooling::storedEnemies(std::string_view nameEnemy) const {
    int n = 0;
    for (const auto& r : listPeron)
        if (const Enemy* e = r.get(); e && e->gameObject().name() == nameEnemy) ++n;
    return n;
}

namespace {
bool sameClass(const Enemy& e, std::string_view kind, std::string_view variant) {
    const std::string& name = e.gameObject().name();
    if (name == kind) return true;
    // Without the empty test, two different kinds that both lack a variant would compare equal and
    // be taken for one class.
    return !variant.empty() && EnemyWardrobe::variant(name) == variant;
}
}  // namespace

// An exact name wins over a mere variant match, even when the variant match was stored earlier.
// Like getEnemy, it leaves the enemy in the list.
Enemy* ObjectPooling::getEnemyLike(std::string_view nameEnemy) {
    if (Enemy* e = getEnemy(nameEnemy)) return e;
    const std::string_view variant = EnemyWardrobe::variant(nameEnemy);
    for (auto& r : listPeron)
        if (Enemy* e = r.get(); e && sameClass(*e, nameEnemy, variant)) return e;
    return nullptr;
}

// Uses the same test as getEnemyLike, so a count above zero means that call will find an enemy.
int ObjectPooling::storedEnemiesLike(std::string_view nameEnemy) const {
    const std::string_view variant = EnemyWardrobe::variant(nameEnemy);
    int n = 0;
    for (const auto& r : listPeron)
        if (const Enemy* e = r.get(); e && sameClass(*e, nameEnemy, variant)) ++n;
    return n;
}

void ObjectPooling::addEnemy(Enemy* person) {
    if (!person) return;
    scratchArrows_.clear();
    person->gameObject().getComponentsInChildren<Arrow>(scratchArrows_, true);
    // The arrows are gathered before any is returned, because resetArrow changes the parent links
    // being searched. An arrow that is only nocked is not stuck and stays with its owner.
    for (Arrow* a : scratchArrows_)
        if (a->isStuck()) resetArrow(a);
    listPeron.push_back(person);
}

void ObjectPooling::removeEnemy(Enemy* person) {
    removeFirst(listPeron, person);
}

// Reactivating a stored effect runs its onEnable, which is where ObjTimeLife starts the countdown
// for its return.
GameObject* ObjectPooling::getEffHealth() {
    if (GameObject* go = takeFirst(listEffHealth)) {
        go->setActive(true);
        return go;
    }
    return build(effHealth, hitEffectsBuilt_);
}

// Does not hide the effect; ObjTimeLife does so right after this call. Detaching keeps it from
// staying attached to whatever it was shown on.
void ObjectPooling::addEffHealt(GameObject* eff) {
    if (!eff) return;
    eff->transform().setParent(nullptr, true);
    listEffHealth.push_back(eff);
}

NumberSpr* ObjectPooling::getEffNum() {
    if (NumberSpr* n = takeFirst(listEffnum)) {
        n->gameObject().setActive(true);  // a number built ahead waits hidden
        return n;
    }
    GameObject* go = build(effNumTemplate, numbersBuilt_);
    NumberSpr* n = go ? go->getComponent<NumberSpr>() : nullptr;
    if (go && !n) QC_LOG_ERROR("ObjectPooling: the number template \"{}\" has no NumberSpr", effNumTemplate);
    return n;
}

// Leaves the number's visibility as it is; getEffNum activates it when it is lent again.
void ObjectPooling::addEffNum(NumberSpr* numberSpr) {
    if (numberSpr) listEffnum.push_back(numberSpr);
}
