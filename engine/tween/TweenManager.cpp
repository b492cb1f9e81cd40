/*
 * Keeps tween records in a pool and advances the live ones once per postUpdate. A start method
 * takes a slot through acquire and stores the end value; advance then waits out the delay, reads
 * the start value, blends towards the end and leaves the last write and the completion to finish.
 * Ending a tween only marks its record dead: the slot stays in active_ until releaseDead bumps the
 * generation, drops the callbacks and frees it. Loops over active_ therefore have to test alive
 * before using a record.
 */
#include "engine/tween/TweenManager.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

TweenManager::TweenManager() {
    // Starting capacity only; both lists can grow past 64.
    active_.reserve(64);
    freeSlots_.reserve(64);
}

TweenManager::~TweenManager() = default;

// Takes a free slot or adds a record, then resets the per-tween state. Callbacks need no clearing
// here, because releaseDead emptied them when the slot was freed. The returned reference stays
// valid as records_ grows, since appending to a deque moves no elements.
TweenManager::Record& TweenManager::acquire(Property property, Object& target, float duration, TweenId& id) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(records_.size());
        records_.emplace_back();
    }
    Record& r = records_[slot];
    r.alive = true;
    r.started = false;
    r.hasStart = false;
    r.alphaOnly = false;
    r.unscaled = false;
    r.property = property;
    // The kind is found once here, so later code can pick the right static_cast from Object
    // without a dynamic_cast per frame.
    if (dynamic_cast<Component*>(&target))
        r.targetKind = TargetKind::Component;
    else if (dynamic_cast<GameObject*>(&target))
        r.targetKind = TargetKind::GameObject;
    else
        r.targetKind = TargetKind::Other;
    r.ease = Ease::Linear;
    r.loopType = TweenLoop::Restart;
    r.loops = 1;
    r.loopsDone = 0;
    if (std::isnan(duration)) QC_LOG_WARN("Tween started with a NaN duration; it lands at once");
    r.duration = duration > 0 ? duration : 0;  // negative and NaN durations land at once
    r.delayLeft = 0;
    r.elapsed = 0;
    for (int i = 0; i < 4; ++i) r.start[i] = r.end[i] = 0;
    r.target = Ref<Object>(&target);
    active_.push_back(slot);
    id = {slot, r.generation};
    return r;
}

// Stores only the end value; advance reads the start value once any delay is over.
Tween TweenManager::startTransform(Property property, Transform& target, Vec3 to, float duration) {
    TweenId id;
    Record& r = acquire(property, target, duration, id);
    r.end[0] = to.x;
    r.end[1] = to.y;
    r.end[2] = to.z;
    return Tween(id);
}

Tween TweenManager::startColor(Object& owner, std::function<Color()> get, std::function<void(Color)> set,
                               Color to, float duration, bool alphaOnly) {
    TweenId id;
    Record& r = acquire(Property::Color, owner, duration, id);
    r.getColor = std::move(get);
    r.setColor = std::move(set);
    r.alphaOnly = alphaOnly;
    r.end[0] = to.r;
    r.end[1] = to.g;
    r.end[2] = to.b;
    r.end[3] = to.a;
    return Tween(id);
}

Tween TweenManager::startFloat(Object& owner, std::function<float()> get, std::function<void(float)> set,
                               float to, float duration) {
    TweenId id;
    Record& r = acquire(Property::Float, owner, duration, id);
    r.getFloat = std::move(get);
    r.setFloat = std::move(set);
    r.end[0] = to;
    return Tween(id);
}

Tween TweenManager::startValue(Object& owner, float from, float to, float duration,
                               std::function<void(float)> set) {
    TweenId id;
    Record& r = acquire(Property::Float, owner, duration, id);
    r.setFloat = std::move(set);
    // Marks the start value as given, so advance skips readCurrent, which without a getter would
    // return the end value and leave nothing to tween.
    r.hasStart = true;
    r.start[0] = from;
    r.end[0] = to;
    return Tween(id);
}

// A handle matches only while its generation equals the record's. If slot 3 was handed out with
// generation 1 and then released, the record holds 2, so the old handle {3, 1} finds null even
// when the slot is in use again.
TweenManager::Record* TweenManager::find(TweenId id) {
    if (!id || id.slot >= records_.size()) return nullptr;
    Record& r = records_[id.slot];
    return r.alive && r.generation == id.generation ? &r : nullptr;
}

const TweenManager::Record* TweenManager::find(TweenId id) const {
    return const_cast<TweenManager*>(this)->find(id);
}

bool TweenManager::isActive(TweenId id) const {
    return find(id) != nullptr;
}

size_t TweenManager::activeCount() const {
    size_t n = 0;
    // During a pass active_ still holds tweens that have ended, so its size would count too many.
    for (uint32_t slot : active_)
        if (records_[slot].alive) ++n;
    return n;
}

void TweenManager::markDead(Record& r) {
    r.alive = false;
    hasDead_ = true;
}

void TweenManager::kill(TweenId id) {
    if (Record* r = find(id)) markDead(*r);
    // Within postUpdate the release waits for the end of the pass, since compacting active_ would
    // shift the indexes that loop is using.
    if (!updating_ && hasDead_) releaseDead();
}

int TweenManager::kill(const Object& target) {
    int n = 0;
    const auto* go = dynamic_cast<const GameObject*>(&target);
    for (uint32_t slot : active_) {
        Record& r = records_[slot];
        if (!r.alive) continue;
        Object* t = r.target.get();
        bool match = t == &target;
        // A GameObject also matches through its components: the tween's target is a different
        // object, but its gameObject() is the one being killed.
        if (!match && go && t && r.targetKind == TargetKind::Component)
            match = &static_cast<Component*>(t)->gameObject() == go;
        if (match) {
            markDead(r);
            ++n;
        }
    }
    if (!updating_ && hasDead_) releaseDead();
    return n;
}

// Null for a vanished target and for a target with no GameObject. killTree and the inactivity
// check in advance pass over such tweens.
const GameObject* TweenManager::targetObject(const Record& r) const {
    Object* o = r.target.get();
    if (!o) return nullptr;
    switch (r.targetKind) {
        case TargetKind::Component:
            return &static_cast<Component*>(o)->gameObject();
        case TargetKind::GameObject:
            return static_cast<GameObject*>(o);
        case TargetKind::Other:
            break;
    }
    return nullptr;
}

int TweenManager::killTree(const GameObject& root, bool complete) {
    int n = 0;
    // Completion callbacks may start tweens (appended) or kill others: index loop over a fixed count.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        Record& r = records_[active_[i]];
        if (!r.alive) continue;
        const GameObject* go = targetObject(r);
        if (!go || !(go == &root || go->transform().isChildOf(&root.transform()))) continue;
        ++n;
        // A target already queued for destruction is dropped without landing, even with complete,
        // but still counts in the result.
        if (!complete || targetGone(r)) {
            markDead(r);
            continue;
        }
        // A tween that has not started may have no start value yet, and finish can need one: a
        // yoyo with an even loop count lands on it. For alphaOnly the red, green and blue ends
        // must be filled in too, or landing would write the zeros that fadeTo passed in.
        if (!r.started) {
            r.started = true;
            if (!r.hasStart) readCurrent(r, r.start);
            if (r.alphaOnly)
                for (int k = 0; k < 3; ++k) r.end[k] = r.start[k];
        }
        finish(r);  // an endless loop lands and completes too when asked to
    }
    if (!updating_ && hasDead_) releaseDead();
    return n;
}

void TweenManager::killAll() {
    for (uint32_t slot : active_)
        if (records_[slot].alive) markDead(records_[slot]);
    if (!updating_ && hasDead_) releaseDead();
}

// Compacts active_ in place with w as the write index, which keeps the start order: [4, 7, 2] with
// 7 dead becomes [4, 2], and 7 goes to freeSlots_.
void TweenManager::releaseDead() {
    // Runs outside callbacks only, so no std::function is destroyed while it executes.
    size_t w = 0;
    for (size_t i = 0; i < active_.size(); ++i) {
        uint32_t slot = active_[i];
        Record& r = records_[slot];
        if (r.alive) {
            active_[w++] = slot;
            continue;
        }
        // The new generation makes old handles stale. On wrap-around it skips 0, which a TweenId
        // uses for no tween.
        if (++r.generation == 0) r.generation = 1;
        r.target.reset();
        // Releases what the callbacks captured now instead of holding it until the slot is reused.
        r.getFloat = nullptr;
        r.setFloat = nullptr;
        r.getColor = nullptr;
        r.setColor = nullptr;
        r.onUpdate = nullptr;
        r.onComplete = nullptr;
        freeSlots_.push_back(slot);
    }
    active_.resize(w);
    hasDead_ = false;
}

bool TweenManager::targetGone(const Record& r) const {
    Object* o = r.target.get();
    if (!o) return true;
    // An object queued for destruction has stopped (its coroutines too); its tweens stop with it.
    switch (r.targetKind) {
        case TargetKind::Component: {
            auto* c = static_cast<Component*>(o);
            // Either one being queued is enough, the component itself or the object it sits on.
            return c->pendingDestroy() || c->gameObject().isPendingDestroy();
        }
        case TargetKind::GameObject:
            return static_cast<GameObject*>(o)->isPendingDestroy();
        case TargetKind::Other:
            return false;
    }
    return false;
}

// Fills only the elements the property uses: three for positions and scale, one for angles and
// floats, four for colours.
void TweenManager::readCurrent(const Record& r, float out[4]) const {
    // Only the transform properties have a Transform target.
    auto t = [&r] { return static_cast<Transform*>(r.target.get()); };
    auto put3 = [out](Vec3 v) {
        out[0] = v.x;
        out[1] = v.y;
        out[2] = v.z;
    };
    switch (r.property) {
        case Property::Position:
            put3(t()->position());
            break;
        case Property::LocalPosition:
            put3(t()->localPosition());
            break;
        case Property::Scale:
            put3(t()->localScale());
            break;
        // Normalised, so a tween to "target - 3600" always turns ten times whatever the wheel's angle.
        case Property::Rotation:
            out[0] = mathf::normalizeAngle(t()->rotationZ());
            break;
        case Property::LocalRotation:
            out[0] = mathf::normalizeAngle(t()->localRotationZ());
            break;
        case Property::Color:
            if (r.getColor) {
                Color c = r.getColor();
                out[0] = c.r;
                out[1] = c.g;
                out[2] = c.b;
                out[3] = c.a;
            } else {
                for (int i = 0; i < 4; ++i) out[i] = r.end[i];
            }
            break;
        case Property::Float:
            out[0] = r.getFloat ? r.getFloat() : r.end[0];
            break;
    }
}

// A setter called from here may kill this very tween, so advance and finish test alive again
// afterwards.
void TweenManager::write(Record& r, const float v[4]) {
    if (!r.target) return;
    auto t = [&r] { return static_cast<Transform*>(r.target.get()); };
    switch (r.property) {
        case Property::Position:
            t()->setPosition({v[0], v[1], v[2]});
            break;
        case Property::LocalPosition:
            t()->setLocalPosition({v[0], v[1], v[2]});
            break;
        case Property::Scale:
            t()->setLocalScale({v[0], v[1], v[2]});
            break;
        case Property::Rotation:
            t()->setRotationZ(v[0]);
            break;
        case Property::LocalRotation:
            t()->setLocalRotationZ(v[0]);
            break;
        case Property::Color:
            if (r.setColor) r.setColor(Color{v[0], v[1], v[2], v[3]});
            break;
        case Property::Float:
            if (r.setFloat) r.setFloat(v[0]);
            break;
    }
}

// Swaps the two ends: with the target at x = 5 and an end of 8, start becomes 8, end becomes 5 and
// the target moves to 8 at once. For alphaOnly, red, green and blue start from the current colour,
// as only the alpha of the stored end counts.
void TweenManager::applyFrom(Record& r) {
    if (targetGone(r)) return;
    float current[4];
    readCurrent(r, current);
    for (int i = 0; i < 4; ++i) {
        r.start[i] = r.alphaOnly && i < 3 ? current[i] : r.end[i];
        r.end[i] = current[i];
    }
    // Keeps advance from reading the start again later. For an angle, a start of -720 read back
    // would be normalised to 0 and lose its two turns.
    r.hasStart = true;
    write(r, r.start);
}

void TweenManager::postUpdate() {
    if (active_.empty()) return;
    const float scaledDt = Time::deltaTime();
    const float unscaledDt = Time::unscaledDeltaTime();
    // While this is set, kills only mark records, so active_ cannot shrink under the loop and i
    // stays in range.
    updating_ = true;
    // Tweens started by a callback during this pass wait for the next frame.
    const size_t n = active_.size();
    for (size_t i = 0; i < n; ++i) {
        // The slot is looked up by index on each step, because a callback that starts a tween may
        // reallocate active_.
        Record& r = records_[active_[i]];
        if (r.alive) advance(r, scaledDt, unscaledDt);
    }
    updating_ = false;
    if (hasDead_) releaseDead();
}

void TweenManager::advance(Record& r, float scaledDt, float unscaledDt) {
    if (targetGone(r)) {
        markDead(r);  // quietly: nobody is left to call back
        return;
    }
    // This comes before the delay is counted, so a delayed tween on an inactive object ends
    // without ever starting.
    if (const GameObject* go = targetObject(r); go && !go->activeInHierarchy()) {
        markDead(r);
        return;
    }
    float dt = r.unscaled ? unscaledDt : scaledDt;
    if (!r.started) {
        if (r.delayLeft > 0) {
            if (dt < r.delayLeft) {
                r.delayLeft -= dt;
                return;
            }
            // Time beyond the delay counts towards the tween: with 0.1 left and a dt of 0.25, the
            // first step already covers 0.15.
            dt -= r.delayLeft;
            r.delayLeft = 0;
        }
        r.started = true;
        if (!r.hasStart) readCurrent(r, r.start);
        if (r.alphaOnly)
            for (int i = 0; i < 3; ++i) r.end[i] = r.start[i];
    }
    // A zero-length tween ignores its loops: it lands at once.
    if (r.duration <= 0) {
        finish(r);
        return;
    }
    r.elapsed += dt;
    if (r.elapsed >= r.duration) {
        // Whole loops passed in this frame, counted without iterating (a tiny duration would spin).
        double whole = std::floor(static_cast<double>(r.elapsed) / r.duration);
        // Take three loops of 0.5 with none done. At 1.2 elapsed, whole is 2, which is not above 3
        // - 1 - 0, so the tween goes on with loopsDone 2 and about 0.2 elapsed. At 1.5, whole is 3
        // and it finishes.
        if (r.loops >= 0 && whole > r.loops - 1 - r.loopsDone) {
            finish(r);
            return;
        }
        // The clamp keeps rounding from leaving a tiny negative remainder.
        r.elapsed = std::max(0.f, static_cast<float>(r.elapsed - whole * r.duration));
        long long done = r.loopsDone + static_cast<long long>(whole);
        // An endless tween needs only the parity of its loop count.
        r.loopsDone = static_cast<int>(r.loops < 0 ? done % 2 : done);
    }
    float p = r.elapsed / r.duration;
    // Yoyo runs odd loops back along the same curve by mirroring the progress: a quarter into such
    // a loop, InQuad gets 0.75 and gives 0.5625.
    bool forward = r.loopType == TweenLoop::Restart || r.loopsDone % 2 == 0;
    float f = evaluateEase(r.ease, forward ? p : 1.f - p);
    float v[4];
    // All four elements are blended whatever the property, and write picks those it uses. A
    // fraction above 1 overshoots: from 10 to 20, 1.1 gives 21.
    for (int i = 0; i < 4; ++i) v[i] = r.start[i] + (r.end[i] - r.start[i]) * f;
    write(r, v);
    if (r.alive && r.onUpdate) r.onUpdate();
}

// Lands the tween, both for advance and for killTree with complete. A yoyo with an even loop count
// ends where it began: for 2 loops (2 - 1) % 2 is 1, so start is written, while 3 loops end on
// end.
void TweenManager::finish(Record& r) {
    // The last update writes the end value itself, not a value computed from it.
    bool endsForward = r.loopType == TweenLoop::Restart || r.loops < 0 || (r.loops - 1) % 2 == 0;
    write(r, endsForward ? r.end : r.start);
    if (!r.alive) return;  // the setter killed it
    if (r.onUpdate) {
        r.onUpdate();
        if (!r.alive) return;  // killed from its own update: no completion
    }
    // Dead before the completion runs, so the callback sees the tween as ended and may start a new one
    // on the same target; the record itself is released after the pass.
    markDead(r);
    if (r.onComplete) r.onComplete();
}

}  // namespace eng
