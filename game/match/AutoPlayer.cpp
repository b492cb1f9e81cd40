#include "game/match/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/fighters/Arrow.h"
#include "game/fighters/BoxTrigger.h"
#include "game/fighters/Enemy.h"
#include "game/fighters/Hero.h"
#include "game/fighters/ObstaclesBase.h"
#include "game/match/GameManager.h"

using namespace eng;

namespace {
constexpr float kDt = 0.02f;       // the physics step the arrow flies in
constexpr int kFlightSteps = 150;  // three seconds of flight
constexpr int kSubsteps = 6;       // a step's path in pieces, so a thin zone is not stepped over
constexpr float kMargin = 0.05f;   // the tip is a small circle and turns a frame late
constexpr float kDegToRad = 0.017453292519943295f;
// The arcs searched: drag angles from straight up. An open field needs only the usual ones; around
// an obstacle a person also tries a flat shot under it and a lob over it.
constexpr float kAngleFirst = 95.f, kAngleLast = 145.f;
constexpr float kWideAngleFirst = 90.f, kWideAngleLast = 170.f;
constexpr float kAngleStep = 2.5f;
constexpr float kNearlySafest = 0.9f;
constexpr float kForceFirst = 0.4f, kForceStep = 0.01f;
constexpr int kMaxAngles = static_cast<int>((kWideAngleLast - kWideAngleFirst) / kAngleStep) + 2;
constexpr int kMaxForces = static_cast<int>((Person::kForceMax - kForceFirst) / kForceStep) + 3;
constexpr float kHoldSeconds = 0.1f;  // the drawn bow held still before letting go
constexpr float kAfterShot = 0.3f;
constexpr float kFlightTimeout = 5.f;
// A closest miss within this of the target still grazes the enemy, or lands with the hand's stray:
// worth the shot. Further off, something stops every draw short.
constexpr float kNearMiss = 0.5f;
constexpr float kEaseBack = 0.05f;
constexpr float kLookAgain = 0.6f;     // the bow eased back, before the next look
constexpr int kLooksPerTry = 3;        // of the looks that find no draw, every third one shoots anyway
constexpr float kTryForceFirst = 1.f;  // a tried arc is drawn well: a weak one falls short of any gap

float length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Whether the tip, a circle of about kMargin around `p`, touches the shape: the point itself or one
// of eight around it on that circle.
bool touches(const Collider2D& c, Vec2 p) {
    if (c.overlapPoint(p)) return true;
    constexpr float kDiagonal = kMargin * 0.70710678f;
    constexpr std::array<Vec2, 8> kRing{{{kMargin, 0},
                                         {-kMargin, 0},
                                         {0, kMargin},
                                         {0, -kMargin},
                                         {kDiagonal, kDiagonal},
                                         {kDiagonal, -kDiagonal},
                                         {-kDiagonal, kDiagonal},
                                         {-kDiagonal, -kDiagonal}}};
    for (const Vec2& d : kRing)
        if (c.overlapPoint(p + d)) return true;
    return false;
}
}  // namespace

float AutoPlayer::reactionTime() const {
    const float s = std::clamp(skill, 0.f, 1.f);
    return 0.25f + (1.f - s) * 3.75f;
}

void AutoPlayer::awake() {
    zones_.reserve(16);
    avoid_.reserve(32);
    colliders_.reserve(16);
    blockers_.reserve(16);
    blockerBoxes_.reserve(16);
    constexpr size_t cells = static_cast<size_t>(kMaxAngles) * kMaxForces;
    enters_.reserve(cells);
    miss_.reserve(cells);
    chance_.reserve(cells);
    rowChance_.reserve(cells);
}

AutoPlayer::Spread AutoPlayer::spread() const {
    const float u = 1.f - std::clamp(skill, 0.f, 1.f);
    return {u * kMaxAngleError, u * kMaxForceError};
}

void AutoPlayer::onDisable() {
    // A finger still down would leave the bow drawn for the next player of the match.
    if (phase_ == Phase::Pressed || phase_ == Phase::Dragging || phase_ == Phase::Holding)
        Input::injectPointerUp(pressScreen_);
    phase_ = Phase::Waiting;
}

bool AutoPlayer::mayShoot() const {
    const GameManager* m = match.get();
    const Hero* h = m ? m->hero.get() : nullptr;
    const Enemy* e = m ? m->enemyIns.get() : nullptr;
    return GameManager::is_gameStart && h && e && h->canAttack && h->is_idle && !h->is_die && !e->is_die &&
           Time::timeScale() > 0.f;
}

Vec2 AutoPlayer::toScreen(Vec2 world) const {
    if (Camera* cam = Camera::main()) {
        Vec3 s = cam->worldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    return world;
}

Vec2 AutoPlayer::toWorld(Vec2 screen) const {
    if (Camera* cam = Camera::main()) {
        Vec3 w = cam->screenToWorldPoint({screen.x, screen.y, 0});
        return {w.x, w.y};
    }
    return screen;
}

void AutoPlayer::update() {
    trackArrows();
    const float dt = Time::deltaTime();
    switch (phase_) {
        case Phase::Waiting:
            if (mayShoot()) {
                // A person's reaction is never quite the same twice.
                timer_ = reactionTime() * rng_.rangeFloat(0.8f, 1.2f);
                phase_ = Phase::Reacting;
            }
            break;
        case Phase::Reacting:
            if (!mayShoot()) {
                phase_ = Phase::Waiting;
            } else if ((timer_ -= dt) <= 0.f) {
                startGesture();
            }
            break;
        case Phase::Pressed:
            // The press was seen this frame: the bow is drawn and the match holds the press point.
            planShot();
            break;
        case Phase::Dragging: {
            ++dragFrame_;
            const float t = static_cast<float>(dragFrame_) / kDragFrames;
            Input::injectPointerMove(toScreen(pressWorld_ + (dragWorld_ - pressWorld_) * t));
            if (dragFrame_ >= kDragFrames) {
                phase_ = Phase::Holding;
                timer_ = kHoldSeconds;
            }
            break;
        }
        case Phase::Holding:
            if ((timer_ -= dt) > 0.f) break;
            if (easeBack_) {
                // Drawn short of its least force, the bow looses nothing when let go.
                easeBack_ = false;
                Input::injectPointerUp(toScreen(dragWorld_));
                phase_ = Phase::Released;
                timer_ = kLookAgain;
                break;
            }
            if (GameManager* m = match.get())
                if (Hero* h = m->hero.get()) {
                    size_t slot = 0;
                    for (const Ref<Arrow>& a : h->arrows)
                        if (a && slot < flights_.size()) flights_[slot++] = Flight{a, false, 0.f};
                }
            Input::injectPointerUp(toScreen(dragWorld_));
            ++tally.shots;
            phase_ = Phase::Released;
            timer_ = kAfterShot;
            break;
        case Phase::Released:
            if ((timer_ -= dt) <= 0.f) phase_ = Phase::Waiting;
            break;
    }
}

void AutoPlayer::startGesture() {
    // The thumb rests around the middle of the screen, never quite on the same spot.
    const Vec2 size = Input::screenSize();
    pressScreen_ = {size.x * rng_.rangeFloat(0.4f, 0.6f), size.y * rng_.rangeFloat(0.4f, 0.5f)};
    Input::injectPointerDown(pressScreen_);
    phase_ = Phase::Pressed;
}

void AutoPlayer::planShot() {
    GameManager* m = match.get();
    Enemy* e = m ? m->enemyIns.get() : nullptr;
    if (!m || !e || !mayShoot()) {
        Input::injectPointerUp(pressScreen_);
        phase_ = Phase::Released;
        timer_ = kAfterShot;
        return;
    }
    pressWorld_ = m->pointStart;
    easeBack_ = false;
    const float s = std::clamp(skill, 0.f, 1.f);
    Aim aim;
    Bounds2D zone;
    // Around an obstacle the hand's spread decides which gap is safe; in the open the draw closest
    // to the zone's middle is.
    const Spread hand = spread();
    // A steady hand goes for the head, where a hit counts double.
    if (s >= 0.9f && zoneBounds(*e, BodyParts::Head, zone, avoid_)) {
        const bool obstacle = addObstacles();
        aim = solve(zone.center(), &zone, &avoid_, &blockers_, obstacle ? &hand : nullptr);
    }
    if (!aim.entersZone && zoneBounds(*e, BodyParts::Body, zone, avoid_)) {
        const Vec2 target = zone.center();
        const bool obstacle = addObstacles();
        // The arc over an obstacle comes down steeply, onto the head first: a better hit, not a miss.
        // (An arm or a foot takes half the arrow or less, which a late enemy's defence can cancel.)
        if (obstacle) joinZone(BodyParts::Head, zone);
        aim = solve(target, &zone, &avoid_, &blockers_, obstacle ? &hand : nullptr);
    }
    if (aim.force <= 0.f) {
        aim.force = 1.f, aim.angle = 120.f;  // no zone: a hopeful shot
    } else if (!aim.entersZone && aim.miss > kNearMiss) {
        noDrawReaches(aim);
        if (easeBack_) {
            // A drag this short draws nothing (the match looses no arrow under its least force).
            dragWorld_ = pressWorld_ + Vec2{0, -kEaseBack};
            dragFrame_ = 0;
            phase_ = Phase::Dragging;
            return;
        }
    } else {
        unreached_ = 0;
    }
    // Triangular errors: mostly small, now and then wide.
    const float u = 1.f - s;
    aim.angle += u * kMaxAngleError * (rng_.rangeFloat(-0.5f, 0.5f) + rng_.rangeFloat(-0.5f, 0.5f));
    aim.force *= 1.f + u * kMaxForceError * (rng_.rangeFloat(-0.5f, 0.5f) + rng_.rangeFloat(-0.5f, 0.5f));
    aim.force = std::clamp(aim.force, Person::kForceMin + 0.05f, Person::kForceMax);
    aim.angle = std::clamp(aim.angle, 0.f, 180.f);
    const float len = aim.force * 0.5f, a = aim.angle * kDegToRad;
    // Dragged to whichever side leaves room on the screen: only the angle from straight up counts.
    const float side = toScreen(pressWorld_).x > Input::screenSize().x * 0.5f ? -1.f : 1.f;
    dragWorld_ = {pressWorld_.x + side * std::sin(a) * len, pressWorld_.y + std::cos(a) * len};
    dragFrame_ = 0;
    phase_ = Phase::Dragging;
}

void AutoPlayer::noDrawReaches(Aim& aim) {
    // The closest miss of the search is the same draw each time, and it hits the same blade or
    // shield. A person waits for the shield to drop or the plank to settle, and when that does not
    // help tries an arc of their own.
    if (++unreached_ % kLooksPerTry != 0) {
        easeBack_ = true;
        return;
    }
    aim.angle = rng_.rangeFloat(kAngleFirst, Person::kAngleMax);
    aim.force = rng_.rangeFloat(kTryForceFirst, Person::kForceMax);
}

bool AutoPlayer::addObstacles() {
    // A plank, rope or saw between the fighters stops or knocks an arrow: a person aims around it.
    // Its own shape counts, not its box: the corners of a round saw's box are open air, and close to
    // the bow a lob passes through them.
    blockers_.clear();
    const GameManager* m = match.get();
    if (!m) return false;
    const ObstaclesBase* o = m->obstaclesBase.get();
    if (o && o->gameObject().activeInHierarchy() && !o->removing()) {
        colliders_.clear();
        o->gameObject().getComponentsInChildren<Collider2D>(colliders_);
        for (const Collider2D* c : colliders_)
            if (c->isActiveAndEnabled() && c->fixture()) blockers_.push_back(c);
    }
    // A raised shield knocks every arrow away for its few seconds, like a blade.
    if (Enemy* e = m->enemyIns.get()) {
        colliders_.clear();
        e->gameObject().getComponentsInChildren<Collider2D>(colliders_);
        for (const Collider2D* c : colliders_)
            if (c->gameObject().compareTag(kTagEnemyProtect) && c->isActiveAndEnabled() && c->fixture())
                blockers_.push_back(c);
    }
    return !blockers_.empty();
}

void AutoPlayer::trackArrows() {
    const GameManager* m = match.get();
    const Enemy* target = m ? m->enemyIns.get() : nullptr;
    const float dt = Time::deltaTime();
    for (Flight& f : flights_) {
        Arrow* a = f.arrow.get();
        if (!a) continue;
        f.age += dt;
        if (a->isFire) {
            f.seenFlying = true;
        } else if (f.seenFlying) {
            // Landed: pinned in a zone (its part is the parent) or fallen and given back.
            const Transform* part = a->transform().parent();
            const BoxTrigger* z = part ? part->gameObject().getComponent<BoxTrigger>() : nullptr;
            if (z && z->person && (z->person.get() == target || !z->person->isHero)) {
                ++tally.hits;
                if (z->bodyParts == BodyParts::Head) ++tally.headHits;
            }
            f.arrow.reset();
            continue;
        }
        if (f.age > kFlightTimeout || (!f.seenFlying && f.age > 1.f)) f.arrow.reset();
    }
}

bool AutoPlayer::zoneBounds(Enemy& enemy, BodyParts part, Bounds2D& zone, std::vector<Bounds2D>& avoid) {
    zones_.clear();
    avoid.clear();
    enemy.gameObject().getComponentsInChildren<BoxTrigger>(zones_);
    bool found = false;
    for (BoxTrigger* z : zones_) {
        const Collider2D* c = z->gameObject().getComponent<Collider2D>();
        if (!c) continue;
        if (z->bodyParts == part && !found) {
            zone = c->bounds();
            found = true;
        } else {
            avoid.push_back(c->bounds());
        }
    }
    return found;
}

void AutoPlayer::joinZone(BodyParts part, Bounds2D& zone) {
    for (const BoxTrigger* z : zones_) {
        const Collider2D* c = z->bodyParts == part ? z->gameObject().getComponent<Collider2D>() : nullptr;
        if (!c) continue;
        const Bounds2D b = c->bounds();
        zone.min = {std::min(zone.min.x, b.min.x), std::min(zone.min.y, b.min.y)};
        zone.max = {std::max(zone.max.x, b.max.x), std::max(zone.max.y, b.max.y)};
        auto same = [&b](const Bounds2D& a) {
            return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
        };
        avoid_.erase(std::remove_if(avoid_.begin(), avoid_.end(), same), avoid_.end());
        return;
    }
}

AutoPlayer::Aim AutoPlayer::solve(Vec2 target, const Bounds2D* zone, const std::vector<Bounds2D>* avoid,
                                  const std::vector<const Collider2D*>* blockers, const Spread* spread) {
    Aim best;
    GameManager* m = match.get();
    Hero* hero = m ? m->hero.get() : nullptr;
    Arrow* arrow = hero && !hero->arrows.empty() ? hero->arrows[0].get() : nullptr;
    if (!arrow || !arrow->arrowHead || !arrow->rigid) return best;
    const float mass = arrow->rigid->mass();
    if (mass <= 0.f) return best;
    const Vec2 g = Physics2D::gravity() * arrow->rigid->gravityScale();
    blockerBoxes_.clear();
    if (blockers)
        for (const Collider2D* c : *blockers) {
            const Bounds2D b = c->bounds();
            blockerBoxes_.push_back(
                {{b.min.x - kMargin, b.min.y - kMargin}, {b.max.x + kMargin, b.max.y + kMargin}});
        }
    auto inAvoided = [this, avoid, blockers](Vec2 p) {
        if (avoid)
            for (const Bounds2D& b : *avoid)
                if (p.x >= b.min.x - kMargin && p.x <= b.max.x + kMargin && p.y >= b.min.y - kMargin &&
                    p.y <= b.max.y + kMargin)
                    return true;
        for (size_t i = 0; i < blockerBoxes_.size(); ++i)
            if (blockerBoxes_[i].contains(p) && touches(*(*blockers)[i], p)) return true;
        return false;
    };
    const bool weigh = spread && zone;
    const float firstAngle = weigh ? kWideAngleFirst : kAngleFirst,
                lastAngle = weigh ? kWideAngleLast : kAngleLast;
    enters_.clear();
    miss_.clear();
    int angles = 0, forces = 0;
    for (float angle = firstAngle; angle <= lastAngle && angles < kMaxAngles; angle += kAngleStep, ++angles) {
        int f = 0;
        for (float force = kForceFirst; force <= Person::kForceMax && f < kMaxForces;
             force += kForceStep, ++f) {
            hero->archeryUp(force, angle);
            const Vec3 p3 = arrow->transform().position(), t3 = arrow->arrowHead->transform().position();
            const Vec2 nock{p3.x, p3.y};
            const Vec2 d{t3.x - p3.x, t3.y - p3.y};
            const float lead = length(d) * (arrowShape.tipAlong - arrowShape.massAlong);
            Vec2 com = nock + d * arrowShape.massAlong;
            Vec2 tip = nock + d * arrowShape.tipAlong;
            // The loosing push is applied over one physics step.
            Vec2 v = d * (Arrow::kForceFactor * force * kDt / mass);
            Aim shot{force, angle, false, 1e9f};
            for (int s = 0; s < kFlightSteps; ++s) {
                v = v + g * kDt;
                com = com + v * kDt;
                const float speed = length(v);
                const Vec2 next = speed > 0 ? com + v * (lead / speed) : com;
                bool stop = false;
                for (int k = 1; k <= kSubsteps && !stop; ++k) {
                    const Vec2 q = tip + (next - tip) * (static_cast<float>(k) / kSubsteps);
                    const float off = length(q - target);
                    shot.miss = std::fmin(shot.miss, off);
                    if (zone && zone->contains(q)) {
                        shot.entersZone = true;
                        shot.miss = off;
                        stop = true;
                    } else if (inAvoided(q)) {
                        stop = true;
                    }
                }
                tip = next;
                if (stop || tip.y < target.y - 3.f) break;
            }
            if (weigh) {
                enters_.push_back(shot.entersZone ? 1 : 0);
                miss_.push_back(shot.miss);
                continue;
            }
            const bool better = shot.entersZone != best.entersZone ? shot.entersZone : shot.miss < best.miss;
            if (better) best = shot;
        }
        forces = f;
    }
    if (!weigh) return best;
    weighBySpread(*spread, angles, forces);
    // Of the draws nearly as safe as the safest, the one passing closest to the target: the flight
    // strays from the plan a little even when the hand does not.
    float top = 0;
    for (size_t i = 0; i < chance_.size(); ++i)
        if (enters_[i]) top = std::max(top, chance_[i]);
    for (int a = 0; a < angles; ++a)
        for (int f = 0; f < forces; ++f) {
            const size_t i = static_cast<size_t>(a * forces + f);
            Aim shot{kForceFirst + static_cast<float>(f) * kForceStep,
                     firstAngle + static_cast<float>(a) * kAngleStep, enters_[i] != 0, miss_[i]};
            if (shot.entersZone && chance_[i] < kNearlySafest * top) continue;
            const bool better = shot.entersZone != best.entersZone ? shot.entersZone : shot.miss < best.miss;
            if (better) best = shot;
        }
    return best;
}

void AutoPlayer::weighBySpread(const Spread& spread, int angles, int forces) {
    // The errors are independent and triangular, so the chance of a cell is the entering cells around
    // it weighed along the force row, then across the angle rows. Cells off the grid count as misses.
    const size_t cells = static_cast<size_t>(angles * forces);
    rowChance_.assign(cells, 0.f);
    chance_.assign(cells, 0.f);
    for (int a = 0; a < angles; ++a)
        for (int f = 0; f < forces; ++f) {
            const float force = kForceFirst + static_cast<float>(f) * kForceStep;
            const float reach = spread.force * force;  // the largest force error at this draw
            const int n = static_cast<int>(reach / kForceStep);
            float sum = 0, weights = 0;
            for (int k = -n; k <= n; ++k) {
                const float w = n == 0 ? 1.f : 1.f - std::fabs(static_cast<float>(k) * kForceStep) / reach;
                if (w <= 0.f) continue;
                weights += w;
                const int j = f + k;
                if (j >= 0 && j < forces) sum += w * enters_[static_cast<size_t>(a * forces + j)];
            }
            rowChance_[static_cast<size_t>(a * forces + f)] = weights > 0 ? sum / weights : 0.f;
        }
    const int n = static_cast<int>(spread.angle / kAngleStep);
    for (int a = 0; a < angles; ++a)
        for (int f = 0; f < forces; ++f) {
            float sum = 0, weights = 0;
            for (int k = -n; k <= n; ++k) {
                const float w =
                    n == 0 ? 1.f : 1.f - std::fabs(static_cast<float>(k) * kAngleStep) / spread.angle;
                if (w <= 0.f) continue;
                weights += w;
                const int b = a + k;
                if (b >= 0 && b < angles) sum += w * rowChance_[static_cast<size_t>(b * forces + f)];
            }
            chance_[static_cast<size_t>(a * forces + f)] = weights > 0 ? sum / weights : 0.f;
        }
}
