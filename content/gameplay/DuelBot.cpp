/*
 * Finds a shot by trying a grid of angles and forces, simulating the arrow's flight for each and
 * keeping the best, then plays it through the match as a press, drag and release. Aiming at a body
 * part starts with the zone lookup, which leaves all the fighter's zones in a shared scratch list;
 * the boxes of the other parts are then taken from that list as obstacles. The press must come
 * before the search, because the search reads the start of each flight from the posed arrow.
 */
#include "content/gameplay/DuelBot.h"

#include "content/gameplay/GameplayTemplates.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/BoxTrigger.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/Hero.h"
#include "game/match/GameManager.h"

namespace content {

using namespace eng;

namespace {
constexpr float kDt = 0.02f;  // the physics step
constexpr int kSteps = 150;   // three seconds of flight
constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kTipAlong = kArrowTipAt / kArrowTipDistance;  // the tip circle, along nock-to-tip
constexpr float kMassAlong = arrowMassCentreAlong();
constexpr int kSubsteps = 6;
constexpr float kMargin = 0.05f;
}  // namespace

DuelBot::DuelBot(GameManager& match) : match_(&match) {
    zones_.reserve(16);
}

// Leaves every zone of the fighter in zones_, not just the match, and shootAt relies on that. A
// matching zone without a collider is passed over. On false, `out` is untouched.
bool DuelBot::zoneBounds(Person& fighter, BodyParts part, Bounds2D& out) {
    zones_.clear();
    fighter.gameObject().getComponentsInChildren<BoxTrigger>(zones_);
    for (BoxTrigger* z : zones_) {
        if (z->bodyParts != part) continue;
        if (auto* c = z->gameObject().getComponent<Collider2D>()) {
            out = c->bounds();
            return true;
        }
    }
    return false;
}

BotShot DuelBot::solve(Vec2 target, const Bounds2D* zone, const std::vector<Bounds2D>* avoid) {
    BotShot best;
    GameManager* m = match_.get();
    Hero* hero = m ? m->hero.get() : nullptr;
    Arrow* arrow = hero && !hero->arrows.empty() ? hero->arrows[0].get() : nullptr;
    // The default result has force 0 and a miss of 1e9, which is how a caller can tell that no
    // search took place.
    if (!arrow || !arrow->arrowHead || !arrow->rigid) return best;
    const float mass = arrow->rigid->mass();
    const Vec2 g = Physics2D::gravity() * arrow->rigid->gravityScale();
    // The tip is a small circle and its turn lags the flight by a frame: keep a margin.
    auto inAvoided = [avoid](Vec2 p) {
        if (avoid)
            for (const Bounds2D& b : *avoid)
                if (p.x >= b.min.x - kMargin && p.x <= b.max.x + kMargin && p.y >= b.min.y - kMargin &&
                    p.y <= b.max.y + kMargin)
                    return true;
        return false;
    };
    // 21 angles by about 170 forces, so roughly 3600 simulated flights for each call.
    for (float angle = 95.f; angle <= 145.f; angle += 2.5f) {
        for (float force = 0.4f; force <= 2.1f; force += 0.01f) {
            // Posing the bow moves the arrow, so each candidate starts from its own true position.
            // The hero is left in the last pose tried.
            hero->archeryUp(force, angle);
            Vec3 p3 = arrow->transform().position(), t3 = arrow->arrowHead->transform().position();
            Vec2 d{t3.x - p3.x, t3.y - p3.y};
            // The centre of mass flies the plain parabola; the tip leads it along the flight.
            const float lead = std::sqrt(d.x * d.x + d.y * d.y) * (kTipAlong - kMassAlong);
            Vec2 com = Vec2{p3.x, p3.y} + d * kMassAlong;
            Vec2 tip = Vec2{p3.x, p3.y} + d * kTipAlong;
            // The launch force acts for one physics step, so the speed is force * kDt / mass. d is
            // not normalised, so its length is part of the launch speed.
            Vec2 v = d * (Arrow::kForceFactor * force * kDt / mass);
            BotShot shot{force, angle, 1e9f, false};
            for (int s = 0; s < kSteps; ++s) {
                // Velocity changes before position, so gravity already bends the first step.
                // Swapping the two lines would shift the whole path.
                v = v + g * kDt;
                com = com + v * kDt;
                const float speed = std::sqrt(v.x * v.x + v.y * v.y);
                Vec2 next = speed > 0 ? com + v * (lead / speed) : com;
                bool stop = false;
                // The step's path in pieces, so a thin zone is not stepped over.
                for (int k = 1; k <= kSubsteps && !stop; ++k) {
                    // At speed 10 a step covers 0.2 units, and six pieces test it about every
                    // 0.033.
                    Vec2 q = tip + (next - tip) * (static_cast<float>(k) / kSubsteps);
                    Vec2 off = q - target;
                    shot.miss = std::fmin(shot.miss, std::sqrt(off.x * off.x + off.y * off.y));
                    // Tested before the avoided boxes, so the wanted zone wins where they overlap.
                    // On entry the miss becomes the distance at that point, replacing the closest
                    // approach so far.
                    if (zone && zone->contains(q)) {
                        shot.entersZone = true;
                        shot.miss = std::sqrt(off.x * off.x + off.y * off.y);
                        stop = true;
                    } else if (inAvoided(q)) {
                        stop = true;
                    }
                }
                tip = next;
                if (stop || tip.y < target.y - 3.f) break;
            }
            // Entering the zone outranks distance: a shot that enters 0.3 from the target beats
            // one that passes at 0.1 without entering. On a tie the earlier candidate stays.
            bool better = shot.entersZone != best.entersZone ? shot.entersZone : shot.miss < best.miss;
            if (better) best = shot;
        }
    }
    return best;
}

Vec2 DuelBot::dragEnd(Vec2 press, const BotShot& shot) {
    // Force 1 at 120 degrees gives a drag 0.5 long, ending at about (0.43, -0.25) from the press.
    float len = shot.force * 0.5f;
    float a = shot.angle * kDegToRad;
    return {press.x + std::sin(a) * len, press.y + std::cos(a) * len};
}

bool DuelBot::shoot(const BotShot& shot, Vec2 press) {
    GameManager* m = match_.get();
    Hero* hero = m ? m->hero.get() : nullptr;
    if (!hero || !hero->canAttack || !GameManager::is_gameStart) return false;
    m->pressAt(press);
    m->dragTo(dragEnd(press, shot));
    m->release();
    return true;
}

bool DuelBot::shootAt(BodyParts part) {
    GameManager* m = match_.get();
    Hero* hero = m ? m->hero.get() : nullptr;
    Enemy* enemy = m ? m->enemyIns.get() : nullptr;
    if (!hero || !enemy || !hero->canAttack || !GameManager::is_gameStart) return false;
    Bounds2D zone;
    if (!zoneBounds(*enemy, part, zone)) return false;
    avoid_.clear();
    // Uses the list zoneBounds has just filled, so no other zone lookup may come between the two.
    for (BoxTrigger* z : zones_)
        if (z->bodyParts != part)
            if (auto* c = z->gameObject().getComponent<Collider2D>()) avoid_.push_back(c->bounds());
    // Draw first so the nocked arrow sits on the bow as the search poses it.
    m->pressAt({0, 0});
    // If no candidate enters the zone, this still returns the one that came closest, and that shot
    // is played.
    BotShot shot = solve(zone.center(), &zone, &avoid_);
    m->dragTo(dragEnd({0, 0}, shot));
    m->release();
    return true;
}

}  // namespace content
