#pragma once
// A pooled physics projectile: nocked on a bow (static, collider off), loosed with a push
// proportional to the draw, turned along its flight, then pinned into what it hit, knocked away by a
// shield or a saw, or returned to the pool when it leaves the play area.
#include <array>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/data/E_Behaviour.h"
#include "game/fighters/ArrowFromBy.h"

namespace eng {
class Animator;
class AudioSource;
class Collider2D;
class GameObject;
class LineRenderer;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace eng

// Object tags the duel compares exactly.
inline constexpr std::string_view kTagArrow = "Arrow";
inline constexpr std::string_view kTagProtect = "Protect";            // the hero's shield
inline constexpr std::string_view kTagEnemyProtect = "EnemyProtect";  // an enemy's shield
inline constexpr std::string_view kTagShaw = "shaw";                  // the saw obstacle

class Arrow : public E_Behaviour {
  public:
    static constexpr int kTrailCount = 8;
    static constexpr int kTrailPoints = 8;  // points of a trail line, newest first
    static constexpr float kForceFactor = 700.f;
    static constexpr float kFadeTime = 1.5f;
    static constexpr float kBoundX = 6.f, kBoundBottom = -6.f;  // relative to the play area
    static constexpr int kOrderFlying = 50, kOrderStuck = -50;

    eng::Ref<eng::Rigidbody2D> rigid;
    eng::Ref<eng::GameObject> arrowHead;
    int dame = 0;
    ArrowFromBy fromBy = ArrowFromBy::Hero;
    eng::Ref<eng::Collider2D> cir2d;
    eng::Ref<eng::SpriteRenderer> spr;
    eng::Ref<eng::Animator> anim;
    int sub = 0;
    bool isFire = false;
    eng::Ref<eng::GameObject> trailObj;
    bool fromHero = false;
    eng::Ref<eng::GameObject> fireEff;
    std::array<eng::Ref<eng::GameObject>, kTrailCount> trailEff;
    eng::Ref<eng::AudioSource> audioSource;
    int id = 0;

    // Lowest height of the play area: -6 at the start, raised by the match as the camera climbs so
    // that a missed or knocked-away arrow does not fall out of sight for seconds.
    static inline float floorY = kBoundBottom;

    void onSetup(int id);
    void fire(float force, bool isHero);
    void destroyArrow();
    void destroyArrowNow();
    void disableFromProtect();
    eng::GameObject* getEffect(int id);
    // Trail slot used for bow `id` (0..7).
    static int trailIndex(int id);

    // Stops the flight and makes the arrow a child of `part`, behind it, fading out: what a hit zone,
    // a plank or a rope does to an arrow. False when the arrow was not flying (it pins once).
    bool pinInto(eng::Transform& part);
    // Pinned into a zone or an obstacle and fading out.
    bool isStuck() const { return stuck_; }
    // World position of the tip (where hit effects appear).
    eng::Vec2 tipPosition() const;

    void update() override;
    void onTriggerEnter2D(eng::Collider2D& other) override;
    void onDisable() override;

  private:
    void hideTrail();
    void resetTrail();
    void pushTrailPoint();
    eng::Ref<eng::LineRenderer> trailLine_;
    bool knockedAway_ = false;
    bool stuck_ = false;  // falling free after a shield or a saw; given back once out of sight
};
