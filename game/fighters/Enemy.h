#pragma once
// The computer's fighter: walks or drops in to its step, rests, swings its bow towards the hero and
// shoots in a timed loop, reacts to hits (animation, damage number, score for the player) and, at
// death, throws coins, calls the next round and goes back to the pool.
#include <string_view>

#include "engine/coroutine/Coroutine.h"
#include "game/fighters/Person.h"

class Enemy : public Person {
  public:
    static constexpr float kSwingStartAngle = 120.f;
    static constexpr float kEntryOffsetX = 6.f;
    static constexpr float kTargetOffsetX = 0.4f;
    static constexpr float kBossDropHeight = 5.f;
    static constexpr float kScoreDelay = 1.2f;
    // The one-time shield of the shield variants.
    static constexpr float kShieldBelowHP = 150.f;
    static constexpr float kShieldTime = 5.f;

    Enemy();

  private:
    bool isArcheryUp = false;  // while set, the bow follows angleCurrent every frame
    float angleMax = 35.f;     // one end of the angle range of wild shots
    float angleFire = 0;       // the coming shot, degrees from straight up
    float angleCurrent = 0;    // what the bow shows while swinging

  public:
    bool addFireArrowSkill = false;  // every volley burns
    // Coins thrown at deaths so far (each flies to the counter and adds one coin there).
    int coinsThrown = 0;

    void init() override;
    void idle() override;
    void hit(int dame, BodyParts bodyParts, Arrow& arrow) override;
    void die() override;
    void attack() override;

    void autoSetPosition(bool isBoss);
    void reAttack();
    void disableObj();
    eng::Coroutine delayAttact(float timeDelay);
    void setValueTo(float _from, float _to, float _time, float timeDelay);
    void tweenOnUpdateCallBack(int newValue);
    void playAnimBody(std::string_view nameAnim);
    void setFireArrowEnemy();

    void update() override;

    // Read-outs of the swing, for whoever watches it (the attack loop owns them).
    bool archeryUpNow() const { return isArcheryUp; }
    float angleOfShot() const { return angleFire; }
    float angleShown() const { return angleCurrent; }
    float forceOfShot() const { return forceFire_; }

  protected:
    // The triple-shot rest of the variants that always loose three.
    void idleTripleShot();
    // A shield variant raises its shield after a hit that leaves it alive below kShieldBelowHP,
    // once per life.
    bool shieldDue(bool theFirst) const;

  private:
    void startLoop();
    float drawPause() const;

    float forceFire_ = 0;  // the draw of the coming shot
};
