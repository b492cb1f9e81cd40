#pragma once
// Reuse of the duel's short-lived objects. Free lists (arrows, platforms, hit effects, damage
// numbers) hold only free objects; scan lists (headshot effects, coins) hold every object made and
// hand out an inactive one; stored enemies are looked up by object name. Objects are built from
// their templates only when nothing stored is free, and never destroyed.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace eng {
class GameObject;
}
class Arrow;
class Coin;
class Enemy;
class NumberSpr;
class Person;
class Platform;

// How many objects of one kind the pool has built and how many of them are out of it.
struct PoolSize {
    long size = 0;
    long inUse = 0;
};

struct PoolSizes {
    PoolSize arrows, enemies, coins, headshotEffects, hitEffects, numbers, platforms;
};

class ObjectPooling : public eng::Behaviour {
  public:
    static inline eng::Ref<ObjectPooling> ins;

    // Templates are resource paths (eng::Resources) set by the scene.
    std::string arrowTemplate;
    std::vector<eng::Ref<Arrow>> arrow_idle;
    std::vector<eng::Ref<Arrow>> arrow_play;
    std::vector<eng::Ref<Arrow>> arrow_hit;  // not used
    std::string platformTemplate;
    std::vector<eng::Ref<Platform>> listPlatform;
    eng::Ref<Person> enemy;                   // not used
    std::vector<eng::Ref<Person>> listEnemy;  // not used
    std::string effHeadshotTemplate;
    std::vector<eng::Ref<eng::GameObject>> listEffHeadshot;
    std::string coinTemplate;
    std::vector<eng::Ref<Coin>> listCoin;
    std::vector<eng::Ref<Enemy>> listPeron;
    std::string effHealth;
    std::vector<eng::Ref<eng::GameObject>> listEffHealth;
    std::string effNumTemplate;
    std::vector<eng::Ref<NumberSpr>> listEffnum;
    std::vector<eng::SpritePtr> arrow_sprs;

    // Built before the first round, so that no round builds: about what a long round keeps out of
    // each pool at once (bot soak runs).
    static constexpr int kWarmArrows = 16;
    static constexpr int kWarmCoins = 16;
    static constexpr int kWarmNumbers = 12;
    static constexpr int kWarmHitEffects = 12;
    static constexpr int kWarmHeadshotEffects = 4;
    // Delayed calls waiting at once at the busiest moments of a match (volleys, deaths, coins landing).
    static constexpr int kWarmDelays = 64;
    void prewarm();

    Arrow* getArrow(int id);
    void resetArrow(Arrow* arrow);
    Platform* GetPlatform();
    void addPlatform(Platform* platform);
    eng::GameObject* getEffectHeadshot();
    Coin* getCoin();
    Enemy* getEnemy(std::string_view nameEnemy);
    int storedEnemies(std::string_view nameEnemy) const;
    // A stored enemy that can be dressed as that kind (the same fighter class, see EnemyWardrobe):
    // one of that very kind first. A kind without a dress is matched by name only.
    Enemy* getEnemyLike(std::string_view nameEnemy);
    int storedEnemiesLike(std::string_view nameEnemy) const;
    // Also gives back the arrows still stuck in it: their fade ends with the enemy's deactivation,
    // and they would come back with it when it is taken again.
    void addEnemy(Enemy* person);
    void removeEnemy(Enemy* person);
    eng::GameObject* getEffHealth();
    void addEffHealt(eng::GameObject* eff);
    NumberSpr* getEffNum();
    void addEffNum(NumberSpr* numberSpr);

    // Objects built from templates so far (a warm pool builds none during a round).
    long createdCount() const { return created_; }
    // Enemies are built by the match and only stored here: they are counted over the scene.
    PoolSizes sizes() const;

    void awake() override;
    void start() override;

  private:
    eng::GameObject* build(const std::string& path, long& kindCount);
    long created_ = 0;
    long arrowsBuilt_ = 0, platformsBuilt_ = 0, hitEffectsBuilt_ = 0, numbersBuilt_ = 0, othersBuilt_ = 0;
    std::vector<Arrow*> scratchArrows_;
};
