#pragma once
// The fighter both sides share: combat statistics, the bow and its drawn pose, the nocked arrows and
// the volley that looses them, damage from the body-part zones, the small health bar, the power-ups
// (healing, fire arrows, triple shot) and the ragdoll that takes over at death.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "game/data/E_Behaviour.h"
#include "game/fighters/BodyParts.h"

namespace eng {
class Animator;
class AudioClip;
class AudioSource;
class GameObject;
class HingeJoint2D;
class LineRenderer;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace eng

class Arrow;
class GameManager;
class ObjBase;
class Platform;

class Person : public E_Behaviour {
  public:
    using AudioClipPtr = std::shared_ptr<const eng::AudioClip>;

    static constexpr float kForceMin = 0.35f, kForceMax = 2.1f;
    static constexpr float kAngleMin = 40.f, kAngleMax = 145.f;
    static constexpr float kRigMassAlive = 20.f, kRigMassDead = 0.05f;

    Person();
    ~Person() override;

    bool isHero = false;
    int id = 0;
    std::string _name;
    int idArchery = 0;
    int defeseArchery = 0;
    eng::Ref<eng::SpriteRenderer> archerySpr;
    int HP_before = 0;
    int HP = 0;
    float HP_current = 0;
    int dame = 0;
    int defense = 0;
    float betweenTurnAtackMin = 0;
    float betweenTurnAtackMax = 0;
    bool is_die = false;
    int rateHit = 0;
    bool is_Boss = false;
    eng::Ref<ObjBase> handLeft_rotate;
    eng::Ref<eng::LineRenderer> lineArchery;
    std::array<eng::Vec3, 3> points_idle;
    std::array<eng::Vec3, 3> points;
    eng::Ref<ObjBase> leftHand;
    eng::Ref<eng::GameObject> pointArchery;
    eng::Ref<eng::GameObject> pointHandLeft;
    std::vector<eng::Ref<Arrow>> arrows;  // one slot per arrow of the next shot; empty slots refill in idle
    int numArrow = 1;
    eng::Ref<eng::GameObject> arrowParrent;  // the bow (ObjBase, own body); nocked arrows are its children
    float force = 0;
    bool canAttack = true;
    bool canMove = true;
    eng::Ref<eng::Animator> body_animator;
    eng::Ref<Platform> platformIdle;
    eng::Ref<GameManager> gameManager;
    // The health bar's frame jumps to this scale when healed and eases back (the heal's pop).
    static constexpr eng::Vec3 kHealPop{2, 4, 4};
    eng::Ref<eng::Animator> imgHPfade;
    eng::Ref<eng::GameObject> imgHPfill;
    eng::Ref<eng::Rigidbody2D> rigBody;
    std::vector<eng::Ref<eng::HingeJoint2D>> hinges;
    std::vector<eng::Ref<eng::Rigidbody2D>> rigids;
    eng::Ref<eng::Rigidbody2D> rid1;
    eng::Ref<eng::Rigidbody2D> rid2;
    eng::Ref<Platform> platformSetCollider;
    std::vector<eng::Vec3> arrowsRotation;  // local rotation of each nocked arrow, degrees (z)
    eng::Ref<eng::GameObject> eff_light;
    eng::Ref<eng::GameObject> eff_hp;
    bool is_idle = false;
    eng::Ref<eng::GameObject> fireEffectBody;
    std::vector<eng::Ref<eng::Animator>> anim_add;
    eng::Ref<eng::AudioSource> audioSource;
    AudioClipPtr hit_1;
    AudioClipPtr hit_2;
    AudioClipPtr audio_die;

    // The fighter contract, in slot order.
    virtual void init();
    virtual void hit(int dame, BodyParts bodyParts, Arrow& arrow);
    virtual void attack();
    virtual void idle();
    virtual void die();
    virtual void archeryDown();

    void x3Arrow();
    void healing();
    void addFireArrow();
    void archeryUp(float force, float angle);
    void updatePercent();
    void playAnim(std::string_view nameAnim);
    void playAudio(const AudioClipPtr& clip);
    void updateDefenseArchery();

    // The zone-scaled damage of a hit, in 32-bit float and truncated toward zero (10 × 0.7 is 7).
    static int zoneDamage(int dame, BodyParts bodyParts);
    // What a hit of `dame` on that zone takes off this fighter: the zone damage less both defences,
    // never below zero (a weak hit never heals).
    int damageTaken(int dame, BodyParts bodyParts) const;
    // True when the fighter faces +x (its local scale x is 0 or more).
    bool facingRight() const;

  protected:
    // Lays the nocked arrows out on the bow, refilling empty slots from the pool (idle and the
    // hero's walk share it).
    void nockArrows();
    // Turns the next volley into a triple shot, keeping the arrow already nocked in slot 0.
    void setUpTripleShot();
    // Every frame of a running match reads the match flag; so does every guard here.
    static bool matchRunning();
    void setString(const std::array<eng::Vec3, 3>& pts);
    eng::Transform& bodyTransform() const;

  private:
    eng::SpritePtr bowSprite_;  // the picture of bow bowSpriteId_, once looked up
    int bowSpriteId_ = -1;
};
