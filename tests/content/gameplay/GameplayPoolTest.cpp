// The pools across whole missions: every object in one place, and a warm match builds nothing new.
#include <cmath>
#include <map>
#include <set>
#include <typeinfo>

#include "content/gameplay/DuelBot.h"
#include "engine/anim/Animator.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/EnemyRoster.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/Coin.h"
#include "game/fighters/EnemyWardrobe.h"
#include "game/fighters/NumberSpr.h"
#include "game/match/Platform.h"
#include "tests/content/gameplay/GameplaySceneFixture.h"

namespace {

// Plays missions with a bot and checks that pooled objects are reused and that their lists stay
// consistent. playMission runs rounds until is_gameStart drops, and expectArrowsAccounted then
// compares the pool's lists with the objects in the scene. Growth is measured by
// pool->createdCount together with a count of all scene objects. The tests of enemies rely on two
// names for a fighter: its kind, which is the object's name, and its class, which
// EnemyWardrobe::variant gives for that name. An idle enemy can be dressed as another kind of the
// same class, but not across classes.
class GameplayPoolTest : public GameplaySceneFixture {
  protected:
    // Plays the current mission to its end with the bot, the hero kept alive.
    void playMission() {
        content::DuelBot bot(*match);
        // The guard ends a match that never finishes: 200 turns of 0.5 s are 100 s of play.
        for (int guard = 0; guard < 200 && GameManager::is_gameStart; ++guard) {
            hero->HP_current = static_cast<float>(hero->HP);
            // Set again on each turn, because a new round brings in a different enemy with its own
            // rateHit.
            if (Enemy* e = match->enemyIns.get()) e->rateHit = -1;
            if (hero->canAttack && hero->is_idle && match->enemyIns && !match->enemyIns->is_die)
                bot.shootAt(BodyParts::Head);
            step(0.5f);
        }
        // A failed ASSERT leaves this helper but not the test that called it, so the caller's own
        // checks still run.
        ASSERT_FALSE(GameManager::is_gameStart) << "the mission ended";
        step(5.f);  // the last enemy is stored 4 s after its death
    }
    size_t objectCount() {
        size_t n = 0;
        engine.forEachObject([&](eng::GameObject&) { ++n; });
        return n;
    }
    void expectArrowsAccounted() {
        // The sets find duplicates, since insert reports false for a pointer it already holds, and
        // they make the later membership checks simple.
        std::set<Arrow*> idle, play;
        for (auto& a : pool->arrow_idle) {
            ASSERT_TRUE(a);
            EXPECT_TRUE(idle.insert(a.get()).second) << "twice in the free list";
            EXPECT_FALSE(a->gameObject().activeSelf());
            EXPECT_EQ(a->transform().parent(), nullptr);
        }
        for (auto& a : pool->arrow_play) {
            ASSERT_TRUE(a);
            EXPECT_TRUE(play.insert(a.get()).second);
            // An arrow in both lists could be handed out a second time while it is still in use.
            EXPECT_EQ(idle.count(a.get()), 0u) << "both handed out and free";
        }
        size_t all = 0;
        engine.forEachObject([&](eng::GameObject& go) {
            if (Arrow* a = go.getComponent<Arrow>()) {
                ++all;
                // The sum is 0 for an arrow that has dropped out of both lists and 2 for one in
                // both; 1 is the valid state.
                EXPECT_TRUE(idle.count(a) + play.count(a) == 1) << "an arrow no list knows";
            }
        });
        // Catches the opposite case too: a list entry whose arrow is no longer among the scene's
        // objects.
        EXPECT_EQ(all, idle.size() + play.size());
        std::set<NumberSpr*> numbers;
        for (auto& n : pool->listEffnum) EXPECT_TRUE(numbers.insert(n.get()).second) << "a number twice";
        std::set<eng::GameObject*> effects;
        for (auto& e : pool->listEffHealth) {
            EXPECT_TRUE(effects.insert(e.get()).second) << "an effect twice";
            EXPECT_FALSE(e->activeSelf());
        }
    }
};

TEST_F(GameplayPoolTest, AWarmMatchBuildsNoNewObjects) {
    ASSERT_TRUE(waitForRound());
    // The first two missions fill the pools and the third is measured. A single warm-up could fall
    // short, because the replay starts with a staircase and stored enemies already in place.
    playMission();
    expectArrowsAccounted();
    // The same mission again, on a staircase, pools and stored enemies that have seen it all.
    holder->gameData.missionNum = 0;
    match->onStartGame();
    ASSERT_TRUE(waitForRound());
    playMission();
    expectArrowsAccounted();
    // Both counts are taken after the second mission. createdCount covers what the pool builds,
    // and objectCount also covers objects made elsewhere.
    const long built = pool->createdCount();
    const size_t objects = objectCount();
    const size_t stored = pool->listPeron.size();
    EXPECT_GE(stored, 2u) << "the defeated enemies wait in the pool";
    holder->gameData.missionNum = 0;
    match->onStartGame();
    ASSERT_TRUE(waitForRound());
    playMission();
    expectArrowsAccounted();
    EXPECT_EQ(pool->createdCount(), built);
    EXPECT_EQ(objectCount(), objects);
    EXPECT_EQ(pool->listPeron.size(), stored);
}

TEST_F(GameplayPoolTest, AMissionsEnemiesAreBuiltBeforeItsFirstRoundAndTheFirstMissionBuildsNothingMore) {
    ASSERT_TRUE(waitForRound());
    const auto& rounds = match->currentMission.enemyInfos;
    ASSERT_GE(rounds.size(), 2u);
    const std::string& fighting = match->enemyIns->gameObject().name();
    for (const EnemyInfo& r : rounds) {
        int inMission = 0;
        for (const EnemyInfo& o : rounds) inMission += o._name == r._name ? 1 : 0;
        // The fighting enemy is not in store, so its kind may be one short. A kind that appears in
        // two rounds needs two enemies: one stored while the other fights, or two while another
        // kind fights.
        EXPECT_GE(pool->storedEnemies(r._name), inMission - (r._name == fighting ? 1 : 0))
            << r._name << ": the first mission's kinds are built as themselves, one for each of its rounds";
    }
    // Taken while the first round is running, so anything built by a later round or by a shot
    // shows up as a difference.
    const long built = pool->createdCount();
    const size_t objects = objectCount();
    playMission();
    EXPECT_EQ(objectCount(), objects) << "no round change and no shot built an object";
    EXPECT_EQ(pool->createdCount(), built);
}

// Every enemy in the scene, stored or fighting, counted by fighter class.
std::map<std::string, int> enemiesByClass(eng::Engine& engine) {
    // Stored enemies are inactive, so the count relies on forEachObject visiting inactive objects
    // as well.
    std::map<std::string, int> n;
    engine.forEachObject([&](eng::GameObject& go) {
        if (go.getComponent<Enemy>()) ++n[std::string(EnemyWardrobe::variant(go.name()))];
    });
    return n;
}

// The pictures of a fighter's tree in tree order, and what its class and statistics are.
struct FighterLook {
    // Sprites are compared by pointer, so two figures match when they share the same loaded
    // pictures part by part.
    std::vector<std::pair<std::string, const eng::Sprite*>> sprites;
    std::string type, name;
    int hp, dame, defense, bow, rateHit;
    float pauseMin, pauseMax, scaleX, scaleY;
    bool fire;
    bool operator==(const FighterLook&) const = default;
};
void collectSprites(eng::Transform& t, FighterLook& out) {
    // Returning here also skips whatever hangs under the arrow. Two equal figures would otherwise
    // differ by what is on their strings.
    if (t.gameObject().getComponent<Arrow>()) return;  // nocked arrows are the pool's, not the figure's
    if (auto* r = t.gameObject().getComponent<eng::SpriteRenderer>())
        out.sprites.emplace_back(t.gameObject().name(), r->sprite().get());
    // A node is recorded before its children, so the list's order reflects the tree and a picture
    // on the wrong part counts as a difference.
    for (eng::Transform* c : t.children()) collectSprites(*c, out);
}
FighterLook lookOf(Enemy& e) {
    const eng::Vec3 scale = e.transform().localScale();
    // The values fill FighterLook in the order of its members, so a member added or moved there
    // needs the same change here.
    FighterLook l{{},
                  typeid(e).name(),
                  e.gameObject().name(),
                  e.HP_before,
                  e.dame,
                  e.defense,
                  e.idArchery,
                  e.rateHit,
                  e.betweenTurnAtackMin,
                  e.betweenTurnAtackMax,
                  std::fabs(scale.x),  // its sign is where it faces
                  scale.y,
                  e.addFireArrowSkill};
    collectSprites(e.transform(), l);
    return l;
}

TEST_F(GameplayPoolTest, TheSceneStocksEachFighterClassForTheBusiestMissionOfTheTable) {
    // For each class this is the largest number needed by any single mission, not the sum over
    // missions. Two of a class in one mission and three in another make 3, since enemies are
    // reused between missions.
    std::map<std::string, int> busiest;
    for (const Mission& m : holder->missionData.missions) {
        std::map<std::string, int> inMission;
        for (const EnemyInfo& r : m.enemyInfos) ++inMission[std::string(EnemyWardrobe::variant(r._name))];
        for (const auto& [variant, n] : inMission) busiest[variant] = std::max(busiest[variant], n);
    }
    ASSERT_GE(busiest.size(), 2u) << "the table fields several classes";
    EXPECT_EQ(busiest.count(""), 0u) << "every kind the missions name has a dress";
    // Equality of the maps rules out a surplus as well as a shortage. The test does not wait for a
    // round, so the stock must exist as soon as the scene is loaded.
    EXPECT_EQ(enemiesByClass(engine), busiest) << "built at scene start, before any round";
}

TEST_F(GameplayPoolTest, EveryMissionStartFindsEachRoundsKindStoredAsItselfSoNoRoundChangesClothes) {
    ASSERT_TRUE(waitForRound());
    const int missions = static_cast<int>(holder->missionData.missions.size());
    for (int m = 0; m < missions; ++m) {
        // The fighting enemy goes back to the pool, as a defeated one does, before the next start.
        if (Enemy* e = match->enemyIns.get()) {
            // Without this the enemy still fighting would be missing from the store, and the next
            // mission could come up one short.
            e->gameObject().setActive(false);
            pool->addEnemy(e);
        }
        holder->gameData.missionNum = m;
        match->onStartGame();
        const auto& rounds = match->currentMission.enemyInfos;
        // Checked with no time passed since onStartGame, so the first enemy has to be in place
        // when that call returns.
        ASSERT_TRUE(match->enemyIns) << "mission " << m + 1;
        const std::string& fighting = match->enemyIns->gameObject().name();
        EXPECT_EQ(fighting, rounds.front()._name) << "mission " << m + 1;
        for (const EnemyInfo& r : rounds) {
            int inMission = 0;
            for (const EnemyInfo& o : rounds) inMission += o._name == r._name ? 1 : 0;
            EXPECT_GE(pool->storedEnemies(r._name), inMission - (r._name == fighting ? 1 : 0))
                << "mission " << m + 1 << ", " << r._name;
        }
    }
}

// The match started by hand, so the test sets the pool and the mission up first.
class EnemyDressTest : public GameplayPoolTest {
  protected:
    // Set in the constructor because SetUp, which runs after it, loads the scene and would
    // otherwise start the match.
    EnemyDressTest() { autoStart = false; }

    // Only `kind` in the mission, and only `idle` in the pool.
    void fieldAgainst(const std::string& kind, std::initializer_list<Enemy*> idle) {
        holder->missionData.missions[0].enemyInfos = {EnemyInfo{0, kind, 0, Obstacles::none}};
        holder->gameData.missionNum = 0;
        // Empties the list, not the scene: the stocked enemies still exist as objects, but the
        // pool can no longer find them.
        pool->listPeron.clear();
        for (Enemy* e : idle) {
            e->gameObject().setActive(false);
            pool->addEnemy(e);
        }
        match->onStartGame();
    }
    Enemy* build(const std::string& kind) {
        eng::GameObject* go = eng::Resources::instantiate("Enemies/" + kind);
        // An unknown kind yields null, which the caller has to check.
        return go ? go->getComponent<Enemy>() : nullptr;
    }
};

TEST_F(EnemyDressTest, AnIdleEnemyOfTheSameClassIsDressedAsTheNextKindAndLooksAsIfBuiltAsIt) {
    // Two kinds of one class but of different sizes, and a kind of another class.
    EnemyRoster roster;
    // The kinds are picked from the real roster, so the test does not depend on particular names.
    ASSERT_TRUE(roster.loadFromResources());
    const EnemyStats *a = nullptr, *b = nullptr, *other = nullptr;
    // a is the first entry, b the first later one of the same class with another size, and other
    // one of a different class. The size difference makes the scale part of the comparison
    // meaningful.
    for (const EnemyStats& s : roster.enemies) {
        if (!a)
            a = &s;
        else if (!b && s.variant == a->variant && s.look.size != a->look.size)
            b = &s;
        else if (!other && s.variant != a->variant)
            other = &s;
    }
    ASSERT_TRUE(a && b && other);
    step(1.5f);  // the hero's entrance
    Enemy* asA = build(a->name);
    Enemy* ofOther = build(other->name);
    ASSERT_TRUE(asA && ofOther);
    // Counted after both enemies are built, so any increase comes from starting the match.
    const size_t objects = objectCount();
    fieldAgainst(b->name, {asA, ofOther});
    ASSERT_TRUE(waitForRound());
    ASSERT_EQ(match->enemyIns.get(), asA) << "the idle enemy of the same class fights";
    EXPECT_EQ(objectCount(), objects) << "nothing was built for it";
    EXPECT_EQ(pool->getEnemy(other->name), ofOther) << "the other class waits";

    // A freshly built enemy of the target kind serves as the reference. It is created after the
    // object count has been checked, so it does not disturb it.
    Enemy* asB = build(b->name);
    FighterLook dressed = lookOf(*asA), expected = lookOf(*asB);
    EXPECT_EQ(dressed.sprites, expected.sprites) << "every part shows the kind's picture";
    // The pictures have been compared already; clearing them lets the comparison below report on
    // the remaining members alone.
    dressed.sprites.clear(), expected.sprites.clear();
    EXPECT_EQ(dressed.name, b->name);
    EXPECT_EQ(dressed, expected) << "class, statistics and size are the kind's";
    // A boss round doubles the base value, so this also shows that the base came from the new kind
    // and not from the one the enemy was built as.
    EXPECT_EQ(asA->HP, b->HP_before * 2) << "the only round is the boss round, at the kind's own HP";
    asB->gameObject().setActive(false);

    // A kind of a class no idle enemy has is built as itself; nothing is dressed across classes.
    match->GameClose();
    fieldAgainst(other->name, {asA});
    ASSERT_TRUE(waitForRound());
    EXPECT_NE(match->enemyIns.get(), asA);
    EXPECT_EQ(match->enemyIns->gameObject().name(), other->name);
    // Found under b's name, because dressing renamed the object and the pool looks enemies up by
    // that name.
    EXPECT_EQ(pool->getEnemy(b->name), asA) << "the dressed enemy waits as its new kind";
}

TEST_F(GameplayPoolTest, EnemiesAreStoredByExactName) {
    ASSERT_TRUE(waitForRound());
    pool->listPeron.clear();  // the mission's stock of the same names aside
    Enemy* e = match->enemyIns.get();
    e->gameObject().setActive(false);
    pool->addEnemy(e);
    EXPECT_EQ(pool->getEnemy(e->gameObject().name()), e);
    EXPECT_EQ(pool->getEnemy(e->gameObject().name()), e) << "it stays in the list";
    std::string other = e->gameObject().name();
    // Changes the first letter alone: Scout becomes scout, and a name that does not start with S
    // gets one. Either way the result differs from the stored name.
    other[0] = static_cast<char>(other[0] == 'S' ? 's' : 'S');
    EXPECT_EQ(pool->getEnemy(other), nullptr) << "letter case counts";
    pool->removeEnemy(e);
    EXPECT_EQ(pool->getEnemy(e->gameObject().name()), nullptr);
    pool->removeEnemy(e);  // not there: nothing happens
}

TEST_F(GameplayPoolTest, ScanListsHandOutTheFirstInactiveObject) {
    Coin* coin = pool->getCoin();
    ASSERT_NE(coin, nullptr);
    // Getting an object does not mark it as taken; its active state does. Whoever asks for one has
    // to activate it before the next request, or the same object is handed out twice.
    coin->gameObject().setActive(false);
    EXPECT_EQ(pool->getCoin(), coin) << "not activated in between: the same coin";
    coin->gameObject().setActive(true);
    Coin* next = pool->getCoin();
    EXPECT_NE(next, coin);
    coin->gameObject().setActive(false);  // what a coin does when it is counted
    // The coin is inactive again and comes before the newer one in the scan, so the pool returns
    // it first.
    EXPECT_EQ(pool->getCoin(), coin);
    eng::GameObject* fx = pool->getEffectHeadshot();
    fx->setActive(true);
    EXPECT_NE(pool->getEffectHeadshot(), fx);
}

TEST_F(GameplayPoolTest, ADamageNumberShowsItsDigitsAndReturnsOnce) {
    NumberSpr* n = pool->getEffNum();
    ASSERT_NE(n, nullptr);
    // Reads back what is on screen: the last character of each visible sprite's name is its digit,
    // and hidden digits are left out.
    auto digits = [&] {
        std::string s;
        for (auto& d : n->sprs)
            if (d->gameObject().activeSelf()) s += d->sprite()->name.back();
        return s;
    };
    // Values below 10 are padded to two digits, so 5 shows as 05, while 120 uses all three
    // sprites.
    n->onShow(5, {0, 1, 0});
    EXPECT_EQ(digits(), "05");
    EXPECT_EQ(n->transform().position(), (eng::Vec3{0, 1, 0}));
    n->onShow(120, {0, 2, 0}, eng::Color(1, 0, 0, 1));
    EXPECT_EQ(digits(), "120");
    EXPECT_EQ(n->sprs[0]->color(), eng::Color(1, 0, 0, 1));
    // With three digits showing, the middle one sits at the centre of the number.
    EXPECT_FLOAT_EQ(n->sprs[1]->transform().localPosition().x, 0.f);
    EXPECT_TRUE(n->animator->isPlaying("numAnim"));
    step(1.0f);
    n->onShow(7, {0, 3, 0});  // shown again before its time was up
    EXPECT_EQ(digits(), "07");
    // The red given to the previous number must not stay on a reused object, so a call without a
    // colour goes back to the default.
    EXPECT_EQ(n->sprs[0]->color(), n->colorDefault);
    step(1.6f);
    // The second show came before the first had run out. Were the first one's return still
    // pending, the number would be listed twice and could be handed out to two hits at once.
    EXPECT_EQ(std::count(pool->listEffnum.begin(), pool->listEffnum.end(), eng::Ref<NumberSpr>(n)), 1);
    n = pool->getEffNum();
    n->onShow(-4, {0, 0, 0});
    EXPECT_EQ(digits(), "00") << "never a negative number";
    // Three digits are all there is room for, so larger values are held at 999.
    n->onShow(4321, {0, 0, 0});
    EXPECT_EQ(digits(), "999");
}

}  // namespace
