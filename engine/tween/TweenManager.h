#pragma once
// Runs every tween once a frame, after update. Tween records are pooled: once the pool has grown to the
// largest number of tweens alive at once, starting, running and ending tweens allocates nothing beyond
// what the callbacks themselves capture. The clock and the durations are the manager's own floats;
// only the easing curves come from tweeny.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace eng {

class GameObject;
class Transform;

// A tween whose target's object is inactive (deactivated, or pooled) when tweens advance ends quietly,
// as the object's coroutines do: a pooled damage number never floats on inside the pool, and one
// taken out again starts its own tweens afresh.
class TweenManager final : public EngineSystem {
  public:
    enum class Property : uint8_t {
        Position,  // world position of a Transform
        LocalPosition,
        Scale,          // local scale
        Rotation,       // world rotation about z, degrees
        LocalRotation,  // local rotation about z, degrees
        Color,          // through a getter / setter pair
        Float,          // through a setter, with a getter or a fixed start value
    };

    TweenManager();
    ~TweenManager() override;

    void postUpdate() override;

    // Starts a tween of a Transform property towards `to` (x, y, z; only x for the rotations).
    Tween startTransform(Property property, Transform& target, Vec3 to, float duration);
    // `owner` ties the tween's life to an object: when it is destroyed the tween ends quietly. The getter
    // gives the start value when the tween starts.
    // With alphaOnly the tween changes only alpha: red, green and blue stay as they are at its start.
    Tween startColor(Object& owner, std::function<Color()> get, std::function<void(Color)> set, Color to,
                     float duration, bool alphaOnly = false);
    Tween startFloat(Object& owner, std::function<float()> get, std::function<void(float)> set, float to,
                     float duration);
    // A value tween with a fixed start value.
    Tween startValue(Object& owner, float from, float to, float duration, std::function<void(float)> set);

    bool isActive(TweenId id) const;
    void kill(TweenId id);
    // Kills the tweens of `target`; for a GameObject, also those of its transform and components.
    // Returns how many were killed.
    int kill(const Object& target);
    // Kills the tweens of `root` and of every object below it (their transforms and components
    // included). With complete, each lands on its end value and runs its completion callback, as if
    // its time had run out. Returns how many were killed.
    int killTree(const GameObject& root, bool complete = false);
    // Stops every tween without completion callbacks; safe inside a tween callback.
    void killAll();

    size_t activeCount() const;
    // Records allocated so far (alive or free); stays flat once the pool is warm.
    size_t poolSize() const { return records_.size(); }

  private:
    friend class Tween;
    enum class TargetKind : uint8_t { Component, GameObject, Other };

    struct Record {
        uint32_t generation = 1;
        bool alive = false;
        bool started = false;   // the delay is over and the start value is known
        bool hasStart = false;  // the start value was fixed at creation (value tweens, from mode)
        bool unscaled = false;
        bool alphaOnly = false;
        Property property = Property::Float;
        TargetKind targetKind = TargetKind::Other;
        Ease ease = Ease::Linear;
        TweenLoop loopType = TweenLoop::Restart;
        int loops = 1;  // -1: forever
        int loopsDone = 0;
        float duration = 0;
        float delayLeft = 0;
        float elapsed = 0;  // within the current loop
        float start[4] = {0, 0, 0, 0};
        float end[4] = {0, 0, 0, 0};
        Ref<Object> target;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<Color()> getColor;
        std::function<void(Color)> setColor;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    Record* find(TweenId id);
    const Record* find(TweenId id) const;
    Record& acquire(Property property, Object& target, float duration, TweenId& id);
    void advance(Record& r, float scaledDt, float unscaledDt);
    bool targetGone(const Record& r) const;
    const GameObject* targetObject(const Record& r) const;
    void readCurrent(const Record& r, float out[4]) const;
    void write(Record& r, const float value[4]);
    void finish(Record& r);
    void markDead(Record& r);
    void releaseDead();
    void applyFrom(Record& r);

    std::deque<Record> records_;  // a deque keeps records in place when a callback starts a tween
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> active_;  // slots in start order
    bool updating_ = false;
    bool hasDead_ = false;
};

}  // namespace eng
