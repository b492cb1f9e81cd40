/*
 * Runs an enemy from its entry to its storage. autoSetPosition() brings it to its platform, then
 * startLoop() starts delayAttact(), which aims, shoots and starts itself again while the enemy
 * lives and the match runs. During the aiming swing, tweens write angleCurrent and update() poses
 * the bow from it as long as isArcheryUp is set. die() throws coins, stops the hero and schedules
 * both the next round and disableObj(), which gives the nocked arrows and the enemy back to the
 * pool.
 */
#include "game/fighters/Enemy.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/Coin.h"
#include "game/fighters/Hero.h"
#include "game/fighters/NumberSpr.h"
#include "game/fighters/ObjBase.h"
#include "game/fighters/ObjectPooling.h"
#include "game/match/GameManager.h"
#include "game/match/Platform.h"
#include "game/screens/UIController.h"

using eng::Vec2;
using eng::Vec3;

namespace {

constexpr float kNumberRise = 1.5f;
constexpr float kNextRoundDelay = 0.5f;
constexpr float kStoreDelay = 4.0f;
constexpr float kWalkSecondsPerUnit = 0.3f;
constexpr float kBossDropTime = 0.3f;
constexpr float kBossLoopDelay = 1.0f;
constexpr float kSwingTime = 0.5f;
constexpr float kAimedForce = 10.f;
constexpr float kSwingForce = 10.f;

}  // namespace

Enemy::Enemy() {
    isHero = false;
}

void Enemy::init() {
    Person::init();
    isArcheryUp = false;
}

void Enemy::idle() {
    Person::idle();
    if (addFireArrowSkill) setFireArrowEnemy();
}

// Names Enemy::idle() outright: Dravok calls this from its own idle(), and a virtual call would
// come back here without end.
void Enemy::idleTripleShot() {
    setUpTripleShot();
    Enemy::idle();
}

void Enemy::attack() {
    Person::attack();
}

void Enemy::setFireArrowEnemy() {
    if (is_die || !matchRunning()) return;
    for (auto& a : arrows)
        if (a && a->fireEff) a->fireEff->setActive(true);
}

float Enemy::drawPause() const {
    return eng::Random::shared().rangeFloat(betweenTurnAtackMin, betweenTurnAtackMax);
}

void Enemy::startLoop() {
    playAnim("Idle");
    startCoroutine(delayAttact(drawPause()));
}

// A platform with a non-negative x scale is entered from the negative side, a mirrored one from
// the positive side, and the enemy's scale takes the same sign. fabs makes this hold for a reused
// enemy that is already mirrored.
void Enemy::autoSetPosition(bool isBoss) {
    if (!platformIdle) return;
    const Vec2 rest = platformIdle->getPosIdle();
    const bool platformRight = platformIdle->transform().localScale().x >= 0;
    Vec3 scale = transform().localScale();
    scale.x = platformRight ? std::fabs(scale.x) : -std::fabs(scale.x);
    transform().setLocalScale(scale);
    transform().setPosition(Vec3{platformRight ? -kEntryOffsetX : kEntryOffsetX, rest.y, 0});
    const Vec3 target{rest.x + (platformRight ? -kTargetOffsetX : kTargetOffsetX), rest.y, 0};

    if (isBoss) {
        transform().setPosition(target + Vec3{0, kBossDropHeight, 0});
        eng::Tweens::moveTo(transform(), target, kBossDropTime).setEase(eng::Ease::Linear);
        delayFunction(kBossDropTime, [this] { playAnim("Jump3"); });
        // Counted from the start of the drop, so Jump3 gets 0.7 s after the landing before
        // startLoop() plays Idle.
        delayFunction(kBossLoopDelay, [this] { startLoop(); });
        return;
    }
    // Time follows distance to keep the walking speed constant: 5 units take 1.5 s.
    const float walk = kWalkSecondsPerUnit * Vec3::distance(transform().position(), target);
    eng::Tweens::moveTo(transform(), target, walk).setEase(eng::Ease::Linear);
    playAnim("Run");
    delayFunction(walk, [this] { startLoop(); });
}

void Enemy::reAttack() {
    startCoroutine(delayAttact(drawPause()));
}

// One run is one shot: pause, swing, final aim, release, then a new coroutine with a fresh pause.
// Death and the match state are tested again after the waits, as either can change meanwhile. If
// the last test fails, no successor starts and the loop stays stopped until startLoop() or
// reAttack() is called.
eng::Coroutine Enemy::delayAttact(float timeDelay) {
    const eng::WaitForSeconds pause{timeDelay};
    co_await pause;
    if (is_die || !matchRunning()) {
        const eng::WaitForSeconds idleWait{1.0f};
        co_await idleWait;
    } else {
        playAnimBody("Idle");
        const eng::WaitForSeconds settle{0.05f};
        co_await settle;

        archeryDown();
        angleCurrent = kSwingStartAngle;
        isArcheryUp = true;

        eng::Random& rng = eng::Random::shared();
        const Vec2 me = transform().position().xy();
        Hero* hero = gameManager && gameManager->hero ? gameManager->hero.get() : nullptr;
        const Vec2 target = hero ? hero->transform().position().xy() : me;
        const float a = Vec2::angle(Vec2{0, 1}, me - target);
        const float d = Vec2::distance(me, target);
        const int r = rng.rangeInclusive(0, 99);
        // r runs from 0 to 99 and equality counts as aimed, so a rateHit of 40 aims 41 shots in
        // 100.
        if (r > rateHit) {
            angleFire = rng.rangeFloat(std::min(angleMax, angleCurrent), std::max(angleMax, angleCurrent));
            forceFire_ = rng.rangeFloat(0.5f, 2.2f);
        } else {
            // The spread widens with distance and leans towards larger angles: with a = 90 and d =
            // 6 the result lies between 84 and 100.8.
            angleFire = a + rng.rangeFloat(-d, 1.8f * d);
            forceFire_ = kAimedForce;
        }
        // k makes the bow miss its final angle at first and then correct itself. The second tween
        // is delayed by the length of the first, and the 1.0 s wait covers both.
        const float k = rng.rangeFloat(-5.f, 10.f);
        setValueTo(kSwingStartAngle, angleFire + k, kSwingTime, 0);
        setValueTo(angleFire + k, angleFire, kSwingTime, kSwingTime);
        const eng::WaitForSeconds swing{1.0f};
        co_await swing;
    }

    // Cleared before the final pose, or update() would overwrite it with the swing's force and
    // rounded angle.
    isArcheryUp = false;
    if (!is_die && matchRunning()) archeryUp(forceFire_, angleFire);
    const eng::WaitForSeconds aimHold{0.2f};
    co_await aimHold;
    if (!is_die && matchRunning()) {
        attack();
        startCoroutine(delayAttact(drawPause()));
    }
}

void Enemy::setValueTo(float _from, float _to, float _time, float timeDelay) {
    eng::Tweens::value(*this, _from, _to, _time,
                       [this](float v) { tweenOnUpdateCallBack(static_cast<int>(std::lround(v))); })
        .setDelay(timeDelay)
        .setEase(eng::Ease::OutQuad);
}

void Enemy::tweenOnUpdateCallBack(int newValue) {
    angleCurrent = static_cast<float>(newValue);
}

void Enemy::update() {
    if (!is_die && isArcheryUp && matchRunning()) archeryUp(kSwingForce, angleCurrent);
}

void Enemy::playAnimBody(std::string_view nameAnim) {
    if (body_animator && body_animator->enabled() && !is_die) body_animator->play(nameAnim);
}

void Enemy::hit(int dame_, BodyParts bodyParts, Arrow& arrow) {
    Person::hit(dame_, bodyParts, arrow);
    if (!matchRunning()) return;
    // The shown value is the zone damage before the enemy's defences: what the player dealt.
    const int v = zoneDamage(dame_, bodyParts);
    const char* state = "hitBody";
    switch (bodyParts) {
        case BodyParts::Head:
            if (gameManager) gameManager->camVibrate();
            state = "hitHead";
            break;
        case BodyParts::other:
            state = "hitHead";
            break;
        case BodyParts::Foot:
            state = "hitFoot";
            break;
        case BodyParts::Body:
        default:
            break;
    }
    playAnimBody(state);
    if (ObjectPooling* pool = ObjectPooling::ins.get())
        if (NumberSpr* number = pool->getEffNum())
            number->onShow(v, transform().position() + Vec3{0, kNumberRise, 0});
    // The callback holds its own Ref and tests it again when the delay ends.
    eng::Ref<GameManager> match = gameManager;
    delayFunction(kScoreDelay, [match, v] {
        if (match) match->addScore(v);
    });
}

void Enemy::die() {
    // Person::die() may leave is_die unset, so the state is compared before and after; just the
    // call that fells a living enemy goes on.
    const bool wasAlive = !is_die;
    Person::die();
    // A second call on a fallen enemy (or one outside a running match) throws nothing more.
    if (!wasAlive || !is_die) return;

    const int n = eng::Random::shared().rangeInclusive(2, 7);
    ObjectPooling* pool = ObjectPooling::ins.get();
    coinsThrown += n;
    for (int i = 0; i < n && pool; ++i) {
        Coin* coin = pool->getCoin();
        if (!coin) break;  // the pool has said why
        // Placed before onFire(), which picks the side by x: at x = 2 the coin is pushed left with
        // 51 to 200.
        coin->transform().setPosition(transform().position());
        coin->gameManager = gameManager;
        if (gameManager && gameManager->hero) coin->objTarget = &gameManager->hero->gameObject();
        coin->gameObject().setActive(true);
        coin->onFire();
    }

    if (gameManager && gameManager->hero) {
        gameManager->hero->canAttack = false;
        gameManager->hero->canMove = false;
    }
    eng::Ref<GameManager> match = gameManager;
    // The next round is called after 0.5 s, while the fallen body stays until kStoreDelay, 4 s
    // after the death.
    delayFunction(kNextRoundDelay, [match] {
        if (match) match->nextRound();
    });
    UIController* ui = gameManager ? gameManager->ui_Controller.get() : nullptr;
    if (is_Boss && ui && ui->fillHpBoss) {
        if (eng::Transform* bar = ui->fillHpBoss->transform().parent()) bar->gameObject().setActive(false);
    }
    delayFunction(kStoreDelay, [this] { disableObj(); });

    if (DataHolder* holder = DataHolder::Instance()) {
        holder->gameData.numEnemyKill += 1;
        if (is_Boss) holder->gameData.numKillBoss += 1;
    }
}

// Prepares the enemy for reuse: the bow returns to the left hand with its local pose, bodies
// become static and the platform collider is released before the pool takes the enemy.
void Enemy::disableObj() {
    if (handLeft_rotate) arrowParrent->transform().setParent(&handLeft_rotate->transform(), false);
    if (rigBody) rigBody->setBodyType(eng::RigidbodyType2D::Static);
    ObjectPooling* pool = ObjectPooling::ins.get();
    for (auto& a : arrows) {
        if (!a) continue;
        if (pool) pool->resetArrow(a.get());
        // Emptied so that a stored enemy keeps no hold on an arrow the pool may hand out again.
        a.reset();
    }
    if (auto* bowBody = arrowParrent->getComponent<eng::Rigidbody2D>())
        bowBody->setBodyType(eng::RigidbodyType2D::Static);
    if (gameManager)
        gameManager->releasePlatformCollider(*this);
    else if (platformSetCollider)
        platformSetCollider->setCollider(false);
    if (pool) pool->addEnemy(this);
    gameObject().setActive(false);
}

// A fatal hit raises no shield, and HP equal to kShieldBelowHP is not yet low enough. The caller
// owns theFirst and must clear it, as Dravok::hit() does, or later hits would qualify again.
bool Enemy::shieldDue(bool theFirst) const {
    return !is_die && theFirst && HP_current < kShieldBelowHP;
}
