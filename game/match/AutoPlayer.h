#pragma once
// Plays the hero as a person would, through the pointer input a finger gives: it waits for a chance
// to shoot, takes a moment to react, presses at a screen point, drags back over a few frames to the
// draw a ballistic solve picks for the enemy's body (or head at high skill), around any obstacle in
// the way, and lets go; when nothing reaches, it waits and looks again, now and then trying another
// arc. Skill (0..1)
// scales the aim's angle and force errors and the reaction time. It tallies its shots and the hits
// they land for the match summary. Allocates nothing per frame once its scratch lists have grown.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider2D.h"
#include "game/fighters/BodyParts.h"

class Arrow;
class BoxTrigger;
class Enemy;
class GameManager;

class AutoPlayer : public eng::Behaviour {
  public:
    // Where the flying points of an arrow sit along its nock-to-tip line, as fractions of it: the
    // centre of mass flies the parabola, the tip leads it along the flight.
    struct ArrowShape {
        float massAlong = 0.9f;
        float tipAlong = 0.92f;
    };
    struct Tally {
        int shots = 0;
        int hits = 0;      // arrows pinned in an enemy
        int headHits = 0;  // of those, in its head
    };
    // A drawn bow: force 0.35..2.1 (the drag is force / 2 long), unsigned angle from straight up.
    struct Aim {
        float force = 0;
        float angle = 0;
        bool entersZone = false;  // the tip reaches the target zone before the fighter's other zones
        float miss = 1e9f;        // closest approach of the tip to the target point, world units
    };

    // How far the hand may stray from a planned draw: the largest angle error (degrees) and force
    // error (share of the force); the errors are triangular within these.
    struct Spread {
        float angle = 0;
        float force = 0;
    };

    static constexpr float kMaxAngleError = 50.f;  // degrees, at skill 0
    static constexpr float kMaxForceError = 0.8f;  // share of the force, at skill 0

    eng::Ref<GameManager> match;
    float skill = 1.f;
    ArrowShape arrowShape;
    Tally tally;

    void setSeed(uint64_t seed) { rng_.setSeed(seed); }
    // Seconds between seeing the chance and the finger going down.
    float reactionTime() const;

    void awake() override;
    void update() override;
    void onDisable() override;

    // The best draw that puts the hero's arrow through `target`; with a zone box, draws whose tip
    // enters it before any `avoid` box or `blockers` shape win. With a `spread` the search also takes
    // the high and flat arcs, and only the draws that still enter nearly as often as the safest one
    // when the hand strays by that spread are taken: the middle of a gap rather than its edge. Poses
    // the hero's bow while it searches (the drag that follows poses it again).
    Aim solve(eng::Vec2 target, const eng::Bounds2D* zone, const std::vector<eng::Bounds2D>* avoid,
              const std::vector<const eng::Collider2D*>* blockers = nullptr, const Spread* spread = nullptr);
    // The spread of this player's hand.
    Spread spread() const;
    // The zone box of `enemy` covering `part`, and the boxes of its other zones in `avoid`.
    bool zoneBounds(Enemy& enemy, BodyParts part, eng::Bounds2D& zone, std::vector<eng::Bounds2D>& avoid);

  private:
    enum class Phase { Waiting, Reacting, Pressed, Dragging, Holding, Released };
    static constexpr int kDragFrames = 12;

    bool mayShoot() const;
    void startGesture();
    void planShot();
    void trackArrows();
    bool addObstacles();
    // What a person does when no draw reaches: waits, or tries an arc the search did not pick.
    void noDrawReaches(Aim& aim);
    // Widens `zone` by the box of the enemy's `part` (from the last zoneBounds), no longer avoided.
    void joinZone(BodyParts part, eng::Bounds2D& zone);
    // The chance, 0..1, that a draw at grid cell (a, f) enters the zone under `spread`, from the
    // grid of which cells enter.
    void weighBySpread(const Spread& spread, int angles, int forces);
    eng::Vec2 toScreen(eng::Vec2 world) const;
    eng::Vec2 toWorld(eng::Vec2 screen) const;

    Phase phase_ = Phase::Waiting;
    float timer_ = 0;
    int dragFrame_ = 0;
    eng::Vec2 pressScreen_, dragWorld_, pressWorld_;
    // Looks in a row that found no draw reaching the enemy (a blade or shield in the way). A person
    // eases the bow back and looks again in a moment, and now and then tries another arc.
    int unreached_ = 0;
    bool easeBack_ = false;  // this gesture returns to the press point and looses nothing
    eng::Random rng_{0xA11CE};
    std::vector<BoxTrigger*> zones_;
    std::vector<eng::Bounds2D> avoid_;
    std::vector<eng::Collider2D*> colliders_;
    // The obstacle's shapes in the way of this shot, and their boxes grown by the tip's margin.
    std::vector<const eng::Collider2D*> blockers_;
    std::vector<eng::Bounds2D> blockerBoxes_;
    // The last solve's grid, a row of forces per angle: whether the cell enters, how close it
    // passes, then its chance under the spread (and the rows' partial sums on the way there).
    std::vector<uint8_t> enters_;
    std::vector<float> miss_, chance_, rowChance_;
    struct Flight {
        eng::Ref<Arrow> arrow;
        bool seenFlying = false;
        float age = 0;
    };
    std::array<Flight, 3> flights_;
};
