/*
 * Takes the hero from set-up through fights to the next step. init loads the statistics and then
 * the look, both from the roster in DataHolder; hit and die let Person do the work first and then
 * add the hero's own effects. A climb starts in moveNextPlatform, which locks attack and movement
 * and schedules one jumpStep per block, and moveDone unlocks them on the new step. The shield is a
 * countdown that update runs down.
 */
#include "game/fighters/Hero.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/NumberSpr.h"
#include "game/fighters/ObjectPooling.h"
#include "game/fighters/SetSpriteHero.h"
#include "game/match/GameConfig.h"
#include "game/match/GameManager.h"
#include "game/match/Platform.h"

using eng::Vec3;

namespace {

constexpr eng::Color kHitNumberColor{1.f, 0.23f, 0.2f, 1.f};
constexpr float kEffectShowTime = 2.0f;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char can hold.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

DataHolder* holder() {
    return DataHolder::Instance();
}

}  // namespace

Hero::Hero() {
    isHero = true;
}

bool Hero::isTalvek(std::string_view name) {
    return equalsIgnoreCase(name, "talvek");
}

// Clamps the saved level into the list: with 5 levels, level 7 gives 4 and level -1 gives 0. An
// empty list also gives 0, so a caller that indexes points must check for that first, as
// requestDataHero does.
int Hero::levelIndex(const HeroPoints& entry) {
    const int last = std::max(0, static_cast<int>(entry.points.size()) - 1);
    const int level = std::clamp(entry.level, 0, last);
    if (level != entry.level)
        QC_LOG_WARN("hero '{}' is at level {} but has {} levels; using level {}", entry.nameHero, entry.level,
                    entry.points.size(), level);
    return level;
}

// Switches the arm between loose (dynamic bodies, joints on) and held (static bodies, joints off),
// so that the animation can pose it. Idling and climbing hold it; drawing the bow and dying let it
// loose.
void Hero::setHandRight(bool isActive) {
    const auto type = isActive ? eng::RigidbodyType2D::Dynamic : eng::RigidbodyType2D::Static;
    if (rid1) {
        rid1->setBodyType(type);
        rid1->setSimulated(isActive);
    }
    if (rid2) rid2->setBodyType(type);
    if (hinge1) hinge1->setEnabled(isActive);
    if (hinge2) hinge2->setEnabled(isActive);
}

void Hero::init() {
    setHandRight(false);
    Person::init();
    if (DataHolder* h = holder()) idArchery = h->gameData.ArcheryId;
    requestDataHero();
    requestSpriteHero();
    if (gameManager)
        gameManager->releasePlatformCollider(*this);
    else if (platformSetCollider)
        platformSetCollider->setCollider(false);
}

void Hero::idle() {
    setHandRight(false);
    Person::idle();
}

void Hero::archeryDown() {
    Person::archeryDown();
    setHandRight(true);
}

void Hero::die() {
    // Read before Person::die, which may set is_die.
    const bool wasAlive = !is_die;
    setHandRight(true);
    Person::die();
    // Only the death itself ends the match; a second call on the fallen hero changes nothing.
    if (wasAlive && is_die && gameManager) gameManager->gameLose();
}

HeroPoints* Hero::GetHeroPoints() {
    DataHolder* h = holder();
    if (!h) return nullptr;
    for (HeroPoints& e : h->heroData.heroPoints)
        if (equalsIgnoreCase(e.nameHero, h->gameData.heroEquiped)) return &e;
    return nullptr;
}

// Falls back to the first roster entry when the equipped name is unknown. With an empty roster or
// an entry without levels it returns early and leaves the statistics untouched.
void Hero::requestDataHero() {
    HeroPoints* e = GetHeroPoints();
    if (!e) {
        DataHolder* h = holder();
        if (!h || h->heroData.heroPoints.empty()) {
            QC_LOG_ERROR("the hero roster is empty; the hero keeps its statistics");
            return;
        }
        QC_LOG_WARN("equipped hero '{}' is not in the roster; using '{}'", h->gameData.heroEquiped,
                    h->heroData.heroPoints.front().nameHero);
        e = &h->heroData.heroPoints.front();
    }
    if (e->points.empty()) {
        QC_LOG_ERROR("hero '{}' has no levels; the hero keeps its statistics", e->nameHero);
        return;
    }
    const HeroPoint& p = e->points[static_cast<size_t>(levelIndex(*e))];
    HP_before = HP = p.hp;
    HP_current = static_cast<float>(p.hp);
    updatePercent();
    dame = p.dame;
    defense = p.defense;
}

void Hero::requestSpriteHero() {
    DataHolder* h = holder();
    if (!h) return;
    const bool talvek = isTalvek(h->gameData.heroEquiped);
    for (auto& part : setSpriteHeroes)
        if (part) part->show(talvek ? 0 : 1);

    // Any hero other than talvek takes the morrik hair and armour and roster entry 1. The look
    // depends on this roster order, while the statistics are found by name.
    const auto& hair = talvek ? toc_talvek : toc_morrik;
    const auto& armour = talvek ? armour_talvek : armour_morrik;
    const size_t entryIndex = talvek ? 0 : 1;
    if (entryIndex >= h->heroData.heroPoints.size() || hair.empty()) {
        QC_LOG_WARN("no roster entry or hair for hero '{}'; its look is left as it is",
                    h->gameData.heroEquiped);
        return;
    }
    const HeroPoints& entry = h->heroData.heroPoints[entryIndex];
    int level = levelIndex(entry);
    // A look list may be shorter than the level list: with 3 hair objects, level 4 wears the last
    // one, index 2. Armour uses this reduced level too, and none is worn if its list ends earlier.
    if (level >= static_cast<int>(hair.size())) level = static_cast<int>(hair.size()) - 1;
    // The old piece goes off before the new one comes on, so when both are the same object it
    // still ends up visible.
    if (tocSave && tocSave->activeSelf()) tocSave->setActive(false);
    tocSave = hair[static_cast<size_t>(level)];
    if (tocSave) tocSave->setActive(true);
    if (armourSave && armourSave->activeSelf()) armourSave->setActive(false);
    armourSave = static_cast<size_t>(level) < armour.size() ? armour[static_cast<size_t>(level)] : nullptr;
    if (armourSave) armourSave->setActive(true);
}

// The base class applies the hit first, so a deadly hit or one outside a running match stops here,
// without camera shake or number.
void Hero::hit(int dame_, BodyParts bodyParts, Arrow& arrow) {
    Person::hit(dame_, bodyParts, arrow);
    if (is_die || !matchRunning()) return;
    if (bodyParts == BodyParts::Head && gameManager) gameManager->camVibrate();
    ObjectPooling* pool = ObjectPooling::ins.get();
    if (!pool) return;
    if (NumberSpr* number = pool->getEffNum())
        number->onShow(damageTaken(dame_, bodyParts), transform().position() + Vec3{0, 1.5f, 0},
                       kHitNumberColor);
}

// Sets the full time rather than adding to it, so a second shield at 4 seconds left gives 10, not
// 14.
void Hero::OnEnableProtect() {
    timeLifeProtect = kProtectTime;
    if (protect) protect->setActive(true);
}

// Only the countdown is cleared; the next update sees it at zero and hides the shield object.
void Hero::OnDisableProtect() {
    timeLifeProtect = 0;
}

void Hero::update() {
    if (timeLifeProtect > 0) timeLifeProtect -= eng::Time::deltaTime();
    if (timeLifeProtect <= 0 && protect && protect->activeSelf()) protect->setActive(false);

    if (eng::Input::getKeyUp(eng::Key::Space) && canMove) moveNextPlatform();
    if (eng::Input::getKeyUp(eng::Key::D) && canMove) Person::die();
}

// Walks to just short of the block, then plans n jumps: n - 1 times Jump2 and a final Jump3 that
// goes 0.1 further. Attack and movement stay locked until moveDone.
void Hero::moveNextPlatform() {
    setHandRight(false);
    is_idle = false;
    canAttack = canMove = false;
    if (!platformIdle) {
        QC_LOG_ERROR("the hero has no platform to climb from");
        return;
    }
    const bool right = transform().localScale().x > 0;
    const float x1 = platformIdle->getPosXPlatform1().x;
    const int n = platformIdle->getNum();
    // The offset lies on the near side of the block: with x1 at 5, a hero facing right stops at
    // 4.73 and one facing left at 5.27.
    const float targetX = right ? x1 - kHandTargetOffset : x1 + kHandTargetOffset;

    body_animator->setEnabled(true);
    playAnim("Run");
    setString(points_idle);
    nockArrows();

    const Vec3 pos = transform().position();
    // The walk takes time in proportion to distance, and the jumps are timed from its end. A walk
    // of 2 units lasts 0.6 s, so with n = 3 the jumps start at 0.6, 1.1 and 1.6 s.
    const float walk = std::fabs(pos.x - targetX) * kWalkSecondsPerUnit;
    eng::Tweens::moveTo(transform(), Vec3{targetX, pos.y, 0}, walk).setEase(eng::Ease::Linear);
    for (int i = 0; i < n - 1; ++i)
        startCoroutine(jumpStep(walk + kJumpInterval * static_cast<float>(i), "Jump2", 0.f));
    startCoroutine(jumpStep(walk + kJumpInterval * static_cast<float>(n - 1), "Jump3", 0.1f));

    if (gameManager) {
        gameManager->updateListPlatform();
        gameManager->disableActiveDot();
    }
}

void Hero::delayAnim(float timeDelay, std::string_view nameAnim, float sub) {
    startCoroutine(jumpStep(timeDelay, std::string(nameAnim), sub));
}

eng::Coroutine Hero::jumpStep(float timeDelay, std::string nameAnim, float sub) {
    const eng::WaitForSeconds wait{timeDelay};
    co_await wait;
    playAnim(nameAnim);
    // Read after the wait, since the target is relative to where the previous move ended. A jump
    // lasts 0.4 s with its delay, which fits within the 0.5 s interval.
    const Vec3 p = transform().position();
    const float dx = GameConfig::witdhPlatform + sub;
    const Vec3 to{transform().localScale().x > 0 ? p.x + dx : p.x - dx, p.y + GameConfig::heightPlatform, 0};
    eng::Tweens::moveTo(transform(), to, 0.3f).setDelay(0.1f).setEase(eng::Ease::Linear);
}

// Ends the climb: the hero turns round by mirroring its x scale, takes the following platform as
// its own and may act again. Obstacles are requested last, once platformIdle is up to date.
void Hero::moveDone() {
    Vec3 s = transform().localScale();
    s.x = -s.x;
    transform().setLocalScale(s);
    if (gameManager) platformIdle = gameManager->getNextPlatform(platformIdle.get());
    canAttack = canMove = true;
    is_idle = true;
    if (gameManager) gameManager->instanceObstales();
}

void Hero::onShowEffContinue() {
    if (!effectContinue) return;
    effectContinue->setActive(true);
    // The delayed call holds its own reference and tests it, as the effect may be gone by then.
    eng::Ref<eng::GameObject> eff = effectContinue;
    delayFunction(kEffectShowTime, [eff] {
        if (eff) eff->setActive(false);
    });
}

void Hero::onShowEffectUpgradeArchery() {
    playAnim("upgradeArchery");
    if (!effectUpgradeArchery) return;
    effectUpgradeArchery->setActive(true);
    eng::Ref<eng::GameObject> eff = effectUpgradeArchery;
    delayFunction(kEffectShowTime, [eff] {
        if (eff) eff->setActive(false);
    });
}

namespace {

// An id outside the pool's list or an empty slot gives the placeholder, so callers needn't check
// the id.
eng::SpritePtr arrowSprite(int id) {
    ObjectPooling* pool = ObjectPooling::ins.get();
    if (pool && id >= 0 && static_cast<size_t>(id) < pool->arrow_sprs.size() &&
        pool->arrow_sprs[static_cast<size_t>(id)])
        return pool->arrow_sprs[static_cast<size_t>(id)];
    QC_LOG_WARN("no arrow picture for bow {}; showing the placeholder", id);
    return eng::Resources::placeholderSprite();
}

}  // namespace

void Hero::updateSprArrow() {
    eng::SpritePtr sprite;
    for (auto& a : arrows) {
        if (!a) continue;
        // Looked up once, at the first existing arrow, so an empty quiver causes no lookup and no
        // warning.
        if (!sprite) sprite = arrowSprite(idArchery);
        if (a->spr) a->spr->setSprite(sprite);
        a->id = idArchery;
    }
}

// Changes the picture only: the arrows keep their id, unlike in the overload without an argument.
void Hero::updateSprArrow(int id_) {
    eng::SpritePtr sprite;
    for (auto& a : arrows) {
        if (!a) continue;
        if (!sprite) sprite = arrowSprite(id_);
        if (a->spr) a->spr->setSprite(sprite);
    }
}

void Hero::onDisableActionHero() {
    canAttack = canMove = false;
}
