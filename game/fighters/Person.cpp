/*
 * Carries one fighter through a life: standing, drawing the bow, shooting, being hit and
 * collapsing as a ragdoll. init undoes what die did to the figure and then calls archeryDown and
 * idle, which place the bow and nock the arrows. archeryUp stores the draw in force, and attack
 * turns it into a shot and returns to idle. numArrow, arrows and arrowsRotation describe the same
 * slots and must change together, since the loops use one index for both lists. The boosts, hits
 * and death are ignored once the fighter is dead or while no match runs.
 */
#include "game/fighters/Person.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/data/DataHolder.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/ObjBase.h"
#include "game/fighters/ObjectPooling.h"
#include "game/framework/SoundManager.h"
#include "game/match/GameConfig.h"
#include "game/match/GameManager.h"
#include "game/match/Platform.h"
#include "game/screens/UIController.h"

using eng::Vec3;

namespace {

constexpr Vec3 kArrowNocked{-0.5f, 0, 0};
constexpr Vec3 kPointArcheryIdle{-0.36f, 0, 0};
constexpr float kBowRestRotation = -84.8f;
constexpr Vec3 kBowInHand{0, -2.34f, 0};
constexpr Vec3 kBodyStanding{0, 3, 0};
// One turn about z for each arrow slot: the middle arrow flies straight and the outer two are
// tilted by 8 either way.
const Vec3 kTripleFan[3] = {{0, 0, -8}, {0, 0, 0}, {0, 0, 8}};

// Null while there is no DataHolder. attack then falls back to idle, and updateDefenseArchery
// keeps the value it had.
ArcheryData* archeryRecords() {
    DataHolder* holder = DataHolder::Instance();
    return holder ? &holder->archeryData : nullptr;
}

}  // namespace

Person::Person()
    : points_idle{Vec3{-0.35f, 1.35f, 0}, Vec3{-0.35f, 0, 0}, Vec3{-0.35f, -1.35f, 0}},
      points{Vec3{}, Vec3{}, Vec3{}} {
    // Three slots at most: switching between a single and a triple shot reuses this storage.
    arrows.reserve(3);
    arrows.resize(1);
    arrowsRotation.reserve(3);
    arrowsRotation.assign(1, Vec3{});
}

Person::~Person() = default;

bool Person::matchRunning() {
    return GameManager::is_gameStart;
}

// The figure is mirrored through a negative x scale, so the sign of that scale is its direction.
bool Person::facingRight() const {
    return transform().localScale().x >= 0;
}

eng::Transform& Person::bodyTransform() const {
    return body_animator->transform();
}

// The points run from the upper end of the string through the drawn middle to the lower end.
void Person::setString(const std::array<Vec3, 3>& pts) {
    if (!lineArchery) return;
    for (int i = 0; i < 3; ++i) lineArchery->setPosition(i, pts[static_cast<size_t>(i)]);
}

void Person::init() {
    if (rid1) rid1->setMass(kRigMassAlive);
    if (rid2) rid2->setMass(kRigMassAlive);
    numArrow = 1;
    arrowsRotation.assign(1, Vec3{});
    // Worked out from HP_before each time, so a boss's doubling does not pile up: 100 gives 200 in
    // every life.
    HP = is_Boss ? HP_before * 2 : HP_before;

    // Arrows still nocked are given up before the slots are cleared; afterwards nothing here would
    // refer to them.
    for (auto& a : arrows)
        if (a) a->destroyArrowNow();
    arrows.assign(1, nullptr);

    // Takes the parts back from the physics that die handed them to: static bodies and no active
    // hinges.
    for (auto& rb : rigids)
        if (rb) rb->setBodyType(eng::RigidbodyType2D::Static);
    for (auto& h : hinges)
        if (h) h->setEnabled(false);

    pointArchery->setActive(true);
    pointHandLeft->setActive(true);
    // die detached the bow from the hand. Its parent must be restored before archeryDown, which
    // places the bow in that parent's local space.
    if (auto* bow = arrowParrent->getComponent<ObjBase>()) bow->onReset();
    // A bow thrown free at the last death is held again, not left to fall out of the hand.
    if (auto* bowBody = arrowParrent->getComponent<eng::Rigidbody2D>())
        bowBody->setBodyType(eng::RigidbodyType2D::Static);
    // The flames of a hit just before the last death burn on the body, not into the next life.
    if (fireEffectBody) fireEffectBody->setActive(false);

    if (!rigBody) rigBody = body_animator->getComponent<eng::Rigidbody2D>();

    // A heal's pop cut short by the last death would leave the bar's frame enlarged.
    if (imgHPfade)
        if (auto* frame = imgHPfade->getComponent<ObjBase>()) frame->onReset();
    // Set before updatePercent, which reads it: a full value draws a full bar and plays "hpIdle".
    HP_current = static_cast<float>(HP);
    updatePercent();
    is_die = false;
    canMove = true;

    // The ragdoll may have left the body lying anywhere, so it is stood up again.
    bodyTransform().setLocalPosition(kBodyStanding);
    bodyTransform().setLocalEulerAngles(Vec3{});

    // The order counts: archeryDown switches the animator off and idle switches it back on. The
    // slots are empty at this point, so the first arrow comes from idle.
    archeryDown();
    idle();

    for (auto& a : anim_add)
        if (a) a->setEnabled(true);

    if (!isHero && archerySpr) {
        // An enemy's bow never changes: look its picture up once, not at every round it comes back for.
        if (bowSpriteId_ != idArchery || !bowSprite_) {
            DataHolder* holder = DataHolder::Instance();
            // Without a DataHolder the picture is loaded by path, the prefix followed by the id:
            // for bow 7 the path ends in 7.
            bowSprite_ = holder ? holder->getArcherySpr(idArchery)
                                : eng::Resources::loadSprite(std::string(DataHolder::kArcherySpritePrefix) +
                                                             std::to_string(idArchery));
            bowSpriteId_ = idArchery;
        }
        archerySpr->setSprite(bowSprite_);
    }
    updateDefenseArchery();
}

// Readies the fighter for the next draw. It is also where a cancelled shot ends, and arrows
// already nocked are kept.
void Person::idle() {
    is_idle = true;
    canAttack = true;
    body_animator->setEnabled(true);

    pointArchery->transform().setLocalPosition(kPointArcheryIdle);
    setString(points_idle);
    // A zero force makes attack return to idle until archeryUp has set a new draw.
    force = 0;
    handLeft_rotate->onReset();
    nockArrows();
}

// Fills only the empty slots, up to numArrow, then lines up every nocked arrow. With no pool or no
// arrow to be had, the slot stays empty and the next idle tries again.
void Person::nockArrows() {
    eng::Transform& bow = arrowParrent->transform();
    for (int i = 0; i < numArrow && i < static_cast<int>(arrows.size()); ++i) {
        auto& slot = arrows[static_cast<size_t>(i)];
        if (slot) continue;
        ObjectPooling* pool = ObjectPooling::ins.get();
        if (!pool) continue;
        Arrow* a = pool->getArrow(idArchery);
        if (!a) continue;
        a->transform().setParent(&bow, false);
        slot = a;
    }
    for (size_t i = 0; i < arrows.size(); ++i) {
        Arrow* a = arrows[i].get();
        if (!a) continue;
        a->transform().setLocalPosition(kArrowNocked);
        // Needs a rotation for each slot, which is why arrowsRotation is resized wherever arrows
        // is.
        a->transform().setLocalEulerAngles(arrowsRotation[i]);
        a->transform().setLocalScale(Vec3{1, 1, 1});
    }
}

void Person::archeryDown() {
    body_animator->play("Idle");
    // Stays off until idle. Meanwhile x3Arrow and healing do nothing, as both require the animator
    // to be enabled.
    body_animator->setEnabled(false);
    leftHand->onReset();
    handLeft_rotate->onReset();

    eng::Transform& bow = arrowParrent->transform();
    bow.setLocalEulerAngles(Vec3{0, 0, kBowRestRotation});
    bow.setLocalPosition(kBowInHand);

    for (size_t i = 0; i < arrows.size(); ++i) {
        Arrow* a = arrows[i].get();
        if (!a) continue;
        // Holds the arrow on the bow; a dynamic body would be moved by physics while the string is
        // drawn.
        if (a->rigid) a->rigid->setBodyType(eng::RigidbodyType2D::Static);
        a->transform().setParent(&bow, false);
        a->transform().setLocalPosition(kArrowNocked);
        a->transform().setLocalEulerAngles(arrowsRotation[i]);
    }
}

// May be called again and again during a draw: each call places everything from force and angle
// alone, so nothing adds up.
void Person::archeryUp(float force_, float angle) {
    force = std::clamp(force_, kForceMin, kForceMax);
    for (size_t i = 0; i < arrows.size(); ++i) {
        Arrow* a = arrows[i].get();
        if (!a) continue;
        a->transform().setLocalPosition(Vec3{-force, 0, 0});
        a->transform().setLocalEulerAngles(arrowsRotation[i]);
    }
    // Facing left, the angle and its limits are mirrored, and the limits change places so that the
    // lower one still comes first. With limits of -60 and 80, for example, an angle of 90 becomes
    // 80 facing right and -80 facing left.
    float a =
        facingRight() ? std::clamp(angle, kAngleMin, kAngleMax) : std::clamp(-angle, -kAngleMax, -kAngleMin);
    handLeft_rotate->transform().setRotationZ(a);

    // The string's middle, the arrow and the hand point all move back by force and keep their
    // spacing: at force 1 they stand at x -0.8, -1 and -0.5.
    points = {Vec3{-0.35f, 1.35f, 0}, Vec3{0.2f - force, 0, 0}, Vec3{-0.35f, -1.35f, 0}};
    setString(points);
    pointArchery->transform().setLocalPosition(Vec3{0.5f - force, 0, 0});
}

void Person::attack() {
    ArcheryData* records = archeryRecords();
    // archeryUp never stores less than kForceMin, so a draw at that minimum counts as no shot: the
    // arrows stay nocked and no turn is used here.
    if (force <= kForceMin || !records) {
        idle();
        return;
    }
    const ArcheryD& bow = records->GetArcheryD(idArchery);
    canAttack = false;
    // Each bow level counts twice: dame 5 at level 3 adds 11 to every arrow.
    const int bonus = bow.dame + 2 * bow.level;
    for (int i = 0; i < numArrow && i < static_cast<int>(arrows.size()); ++i) {
        auto& slot = arrows[static_cast<size_t>(i)];
        Arrow* a = slot.get();
        if (!a) continue;
        a->fire(force, isHero);
        const bool burning = a->fireEff && a->fireEff->activeSelf();
        // Fire raises only the fighter's own damage, rounded down, and not the bow's bonus: dame
        // 12 gives 14, and a bonus of 11 makes 25.
        const int base = burning ? static_cast<int>(static_cast<float>(dame) * 1.2f) : dame;
        a->dame = base + bonus;
        // The arrow is on its own now. Emptying the slot lets idle nock a new one and keeps init
        // from ending this one's flight.
        slot.reset();
    }
    // A triple shot lasts for one attack. The slots shrink before idle runs, or it would nock
    // three arrows again.
    if (numArrow != 1) {
        numArrow = 1;
        arrowsRotation.assign(1, Vec3{});
        arrows.assign(1, nullptr);
    }
    setString(points_idle);
    idle();
}

void Person::setUpTripleShot() {
    numArrow = 3;
    arrowsRotation.assign(std::begin(kTripleFan), std::end(kTripleFan));
    // Slot 0 keeps the nocked arrow; arrows already in the other slots (a rest that follows a rest)
    // stay too, so none is left on the bow outside the slots.
    arrows.resize(3);
}

// Refused when three arrows are already set, so the animation and light do not start twice. The
// idle call is what nocks arrows into the two added slots.
void Person::x3Arrow() {
    if (is_die || !matchRunning() || !body_animator->enabled() || !is_idle || numArrow == 3) return;
    setUpTripleShot();
    idle();
    playAnim("x3Arrow");
    if (!eff_light) return;
    eff_light->transform().setPosition(transform().position());
    // The calls hold a reference of their own that turns null if the light is destroyed, hence the
    // test inside them.
    eng::Ref<eng::GameObject> light = eff_light;
    delayFunction(0.22f, [light] {
        if (light) light->setActive(true);
    });
    delayFunction(1.0f, [light] {
        if (light) light->setActive(false);
    });
}

// Lights only the arrows nocked at this moment. attack later reads the same active flag to decide
// on the extra damage.
void Person::addFireArrow() {
    if (is_die || !matchRunning()) return;
    for (auto& a : arrows)
        if (a && a->fireEff) a->fireEff->setActive(true);
}

void Person::healing() {
    if (is_die || !matchRunning() || !body_animator->enabled() || HP_current >= static_cast<float>(HP) ||
        !is_idle)
        return;
    HP_current = static_cast<float>(HP);
    playAnim("HP+");
    if (imgHPfade) imgHPfade->play("sl_hp+");
    // The fill grows to full over half a second; updatePercent would make it jump there at once.
    if (imgHPfill)
        eng::Tweens::scaleTo(imgHPfill->transform(), Vec3{1, 1, 1}, 0.5f).setEase(eng::Ease::OutExpo);
    if (imgHPfade) {
        eng::Transform& frame = imgHPfade->transform();
        // The frame is enlarged at once, held for half a second and then eased back to the scale
        // it had, which must therefore be read first.
        const Vec3 before = frame.localScale();
        frame.setLocalScale(kHealPop);
        eng::Tweens::scaleTo(frame, before, 0.3f).setDelay(0.5f).setEase(eng::Ease::OutExpo);
    }
    if (eff_hp) {
        eff_hp->transform().setPosition(transform().position() + Vec3{0, 0.2f, 0});
        eff_hp->setActive(true);
        eng::Ref<eng::GameObject> heal = eff_hp;
        delayFunction(1.0f, [heal] {
            if (heal) heal->setActive(false);
        });
    }
}

// Scales damage by the part that was hit and drops the fraction. A value outside the listed parts
// counts as a body hit.
int Person::zoneDamage(int dame_, BodyParts bodyParts) {
    const float d = static_cast<float>(dame_);
    switch (bodyParts) {
        case BodyParts::Head:
            return static_cast<int>(d * GameConfig::percentHead);
        case BodyParts::Foot:
            return static_cast<int>(d * GameConfig::percentFoot);
        case BodyParts::other:
            return static_cast<int>(d * GameConfig::percentOther);
        case BodyParts::Body:
        default:
            return static_cast<int>(d * GameConfig::percentBody);
    }
}

int Person::damageTaken(int dame_, BodyParts bodyParts) const {
    // Defence comes off after the zone factor, and the result stops at zero so that strong armour
    // cannot heal: zone damage 20 against 5 and 18 gives 0, not -3.
    return std::max(0, zoneDamage(dame_, bodyParts) - defense - defeseArchery);
}

void Person::hit(int dame_, BodyParts bodyParts, Arrow& arrow) {
    if (is_die || !matchRunning()) return;
    if (bodyParts == BodyParts::Head) {
        if (ObjectPooling* pool = ObjectPooling::ins.get()) {
            if (eng::GameObject* eff = pool->getEffectHeadshot()) {
                // Puts the effect on the side the fighter faces. It is moved before being
                // activated, since the pool returns a stored one hidden and at its last place.
                const float side = transform().localScale().x > 0 ? 0.5f : -0.5f;
                eff->transform().setPosition(transform().position() + Vec3{side, 1.5f, 0});
                eff->setActive(true);
            }
        }
    }
    HP_current -= static_cast<float>(damageTaken(dame_, bodyParts));

    // The fire passes from the arrow to the body, so the arrow stops burning. Its extra damage was
    // already added in attack and is not added here.
    if (arrow.fireEff && arrow.fireEff->activeSelf()) {
        arrow.fireEff->setActive(false);
        if (fireEffectBody) {
            fireEffectBody->setActive(true);
            eng::Ref<eng::GameObject> flames = fireEffectBody;
            delayFunction(1.0f, [flames] {
                if (flames) flames->setActive(false);
            });
        }
    }

    if (HP_current <= 0) {
        die();
        playAudio(audio_die);
    } else {
        updatePercent();
        // Five of the ten possible values choose hit_1, so both sounds are equally likely.
        playAudio(eng::Random::shared().rangeInclusive(0, 9) < 5 ? hit_1 : hit_2);
    }
}

void Person::updatePercent() {
    // Gives the share of health left, 50 of 200 being 0.25. Health below zero and a maximum of
    // zero both give 0, which also avoids dividing by zero.
    const float p = (HP_current < 0 || HP <= 0) ? 0.f : HP_current / static_cast<float>(HP);
    // An ordinary fighter scales its own bar, while a boss reports to the one on the screen's
    // interface.
    if (!is_Boss) {
        if (imgHPfill) imgHPfill->transform().setLocalScale(Vec3{p, 1, 1});
        if (imgHPfade) imgHPfade->play(p == 0.f || p == 1.f ? "hpIdle" : "hpHit");
        return;
    }
    if (UIController* ui = gameManager ? gameManager->ui_Controller.get() : nullptr) ui->setPerHpBoss(p);
}

// is_die is set at once, so a second arrow landing in the same moment cannot start another death.
void Person::die() {
    if (!matchRunning() || is_die) return;
    is_die = true;
    body_animator->setEnabled(false);
    setString(points_idle);
    pointArchery->setActive(false);
    pointHandLeft->setActive(false);

    eng::Random& rng = eng::Random::shared();
    // Detached so that the bow can fall apart from the body; init puts it back through its
    // ObjBase.
    arrowParrent->transform().setParent(nullptr, true);
    if (auto* bowBody = arrowParrent->getComponent<eng::Rigidbody2D>()) {
        bowBody->setBodyType(eng::RigidbodyType2D::Dynamic);
        const int fx = rng.rangeInclusive(-50, 49);
        const int fy = rng.rangeInclusive(50, 99);
        bowBody->addForce(eng::Vec2{static_cast<float>(fx), static_cast<float>(fy)});
        bowBody->addTorque(static_cast<float>(rng.rangeInclusive(-10, 9)));
    }

    if (rid1) rid1->setMass(kRigMassDead);
    if (rid2) rid2->setMass(kRigMassDead);
    // Hands the parts to physics, and the hinges switched on next hold them together as a ragdoll.
    for (auto& rb : rigids)
        if (rb) rb->setBodyType(eng::RigidbodyType2D::Dynamic);
    for (auto& h : hinges)
        if (h) h->setEnabled(true);
    // Nocked arrows drop as well but keep their slots, so the next init can still give them back.
    for (auto& a : arrows)
        if (a && a->rigid) a->rigid->setBodyType(eng::RigidbodyType2D::Dynamic);

    if (rigBody) {
        rigBody->setBodyType(eng::RigidbodyType2D::Dynamic);
        // The body is thrown backwards and up: a fighter facing right is pushed to the left, and
        // the other case mirrors both push and spin.
        if (transform().localScale().x > 0) {
            const float fx = rng.rangeFloat(-50.f, -30.f);
            const float fy = rng.rangeFloat(30.f, 60.f);
            rigBody->addForce(eng::Vec2{fx, fy});
            rigBody->addTorque(rng.rangeFloat(15.f, 40.f));
        } else {
            const float fx = rng.rangeFloat(30.f, 50.f);
            const float fy = rng.rangeFloat(30.f, 60.f);
            rigBody->addForce(eng::Vec2{fx, fy});
            rigBody->addTorque(rng.rangeFloat(-40.f, -15.f));
        }
    }

    if (gameManager) {
        platformSetCollider = gameManager->getPreviousPlatform(platformIdle.get());
        if (platformSetCollider) platformSetCollider->setCollider(true);
    }

    for (auto& a : anim_add)
        if (a) a->setEnabled(false);

    // Only the fighter's own tweens (its walk, its swing, its health bar): the camera, the other
    // fighter and floating items keep moving.
    eng::Tweens::killTree(gameObject());
    // Delayed calls end here too, among them the one from hit that puts out the flames, which is
    // why init hides those itself.
    stopAllCoroutines();
}

void Person::playAnim(std::string_view nameAnim) {
    if (body_animator) body_animator->play(nameAnim);
}

void Person::playAudio(const AudioClipPtr& clip) {
    if (!audioSource) return;
    // The volume is read at every play, so a changed sound setting applies from the next sound on.
    if (SoundManager* sound = SoundManager::ins.get()) audioSource->setVolume(sound->volumeSound);
    audioSource->setClip(clip);
    audioSource->play();
}

void Person::updateDefenseArchery() {
    ArcheryData* records = archeryRecords();
    if (!records) return;
    const ArcheryD& bow = records->GetArcheryD(idArchery);
    // Sums the bow's level and its own defence, so level 3 with defence 4 takes 7 off each hit in
    // damageTaken. It must run again whenever idArchery or the bow's level changes.
    defeseArchery = bow.level + bow.defense;
}
