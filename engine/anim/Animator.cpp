/*
 * Runs the clip states of one object. play() selects a state, resets its clock, resolves the
 * clip's track paths to live targets when needed and writes the first pose; advance() then moves
 * the clock once per pass, writes the new pose and after that fires the events whose times were
 * crossed. Pose writes and events can run foreign code that calls back into the animator, so
 * play() and addState() raise playSerial_, and a running pass compares it with the value it
 * started with and gives up when they differ.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {
// Wraps beyond this many in one frame skip their events: a stalled frame never fires a burst.
constexpr int kMaxLoopsFiredPerFrame = 4;
}  // namespace

Animator::~Animator() {
    // The slot is set only while the system's list holds this animator. During shutdown the engine
    // or the system may already be gone, so both are checked before the pointer is taken out of
    // the list.
    if (systemSlot_ >= 0 && Engine::exists())
        if (auto* s = Engine::get().findSystem<AnimatorSystem>()) s->remove(*this);
}

int Animator::findState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// A name that already exists gets the new clip in place, so its index, and with it current_ and
// default_, stays valid.
void Animator::addState(std::string name, AnimationClipPtr clip) {
    if (!clip) {
        QC_LOG_WARN("Animator on '{}': state '{}' has no clip; ignored", gameObject().name(), name);
        return;
    }
    // The state list may move: a pose or event pass running below this call (a hook that adds a
    // state) must stop touching it.
    ++playSerial_;
    if (int i = findState(name); i >= 0) {
        states_[static_cast<size_t>(i)].clip = std::move(clip);
        // The old bindings index the tracks of the clip just replaced, so they must be resolved
        // again. If the state is the current one, it restarts at once on the new clip.
        states_[static_cast<size_t>(i)].bound = false;
        if (i == current_) play(states_[static_cast<size_t>(i)].name);
        return;
    }
    states_.push_back(State{std::move(name), std::move(clip), {}, false});
    // Bound on its first play, which may come mid-round (a pooled enemy's first hit): the room is
    // taken now, while the figure is built.
    states_.back().bindings.reserve(states_.back().clip->tracks().size());
    // Only the first state gets here with default_ still negative. On a disabled animator it is
    // just recorded, and onEnable() starts it later.
    if (default_ < 0) {
        default_ = static_cast<int>(states_.size()) - 1;
        if (current_ < 0 && isActiveAndEnabled()) play(states_.back().name);
    }
}

void Animator::addClip(AnimationClipPtr clip) {
    if (!clip) {
        QC_LOG_WARN("Animator on '{}': null clip ignored", gameObject().name());
        return;
    }
    // The name is copied in a statement of its own: arguments are evaluated in no fixed order, so
    // in a single call the clip could be moved from before its name was read.
    std::string name = clip->name();
    addState(std::move(name), std::move(clip));
}

// Changes only which state the next onEnable() starts; the state playing now goes on.
void Animator::setDefaultState(std::string_view name) {
    int i = findState(name);
    if (i < 0)
        QC_LOG_WARN("Animator on '{}': no state '{}' to make the default", gameObject().name(), name);
    else
        default_ = i;
}

// Playing the current state again restarts it. Events at time 0 do not fire in here:
// fireFromStart_ leaves them to the next advance().
void Animator::play(std::string_view name) {
    int i = findState(name);
    if (i < 0) {
        QC_LOG_WARN("Animator on '{}': no state '{}'", gameObject().name(), name);
        return;
    }
    State& s = states_[static_cast<size_t>(i)];
    current_ = i;
    time_ = 0;
    loopsDone_ = 0;
    finished_ = false;
    fireFromStart_ = true;
    // Raised before the pose is written, so an outer pose or event pass that led to this call sees
    // the change and stops, while the pose below runs under the new number.
    const uint32_t serial = ++playSerial_;
    if (!isActiveAndEnabled()) playedWhileDisabled_ = true;
    // Bindings from an earlier play are reused while their targets live. A renamed or re-parented
    // object does not make them invalid; that takes rebind().
    if (!s.bound || !bindingsValid(s)) bind(s);
    applyPose(0, serial);
}

// Searches the clips of all states, played or not, and so resolves the paths itself, since an
// unplayed state has no bindings yet. Looking at the keys is enough: a linear blend between two
// keys never exceeds the larger magnitude. Keys of -1.5 and 1.2 on x give 1.5.
Vec2 Animator::largestScale(const Transform& target) const {
    Vec2 out{0, 0};
    for (const State& state : states_) {
        if (!state.clip) continue;
        for (const AnimationTrack& track : state.clip->tracks()) {
            if (track.property != TrackProperty::Scale) continue;
            const Transform* t = track.path.empty() ? &transform() : transform().find(track.path);
            if (t != &target) continue;
            for (const Keyframe& k : track.keys) {
                out.x = std::max(out.x, std::fabs(k.value[0]));
                out.y = std::max(out.y, std::fabs(k.value[1]));
            }
        }
    }
    return out;
}

bool Animator::isPlaying(std::string_view state) const {
    // isPlaying() is tested first because it rules out current_ == -1, which must not be used as
    // an index.
    return isPlaying() && states_[static_cast<size_t>(current_)].name == state;
}

bool Animator::isPlaying() const {
    return current_ >= 0 && !finished_ && isActiveAndEnabled();
}

const std::string& Animator::currentStateName() const {
    // Static, so that the returned reference stays valid when there is no current state.
    static const std::string kNone;
    return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

float Animator::normalizedTime() const {
    if (current_ < 0) return 0;
    float len = states_[static_cast<size_t>(current_)].clip->length();
    // A clip without length counts as complete, which also avoids dividing by zero.
    if (len <= 0) return 1;
    // With 2 loops done and time_ at 0.5 of a clip 2 long, this is 2.25. A one-shot clip never
    // raises loopsDone_ and stops with time_ at the length, which gives 1.
    return static_cast<float>(loopsDone_) + time_ / len;
}

// Touches only the current state and writes no pose. The new targets get their values on the next
// advance(), or on the next play() if a one-shot clip has already finished.
void Animator::rebind() {
    if (current_ < 0) return;
    bind(states_[static_cast<size_t>(current_)]);
}

void Animator::onEnable() {
    Engine::get().system<AnimatorSystem>().add(*this);
    // A state chosen while disabled keeps its clock and its pending start events; playing the
    // default here would replace it. The flag counts for one enable only.
    if (playedWhileDisabled_) {
        playedWhileDisabled_ = false;
        return;
    }
    if (default_ >= 0) play(states_[static_cast<size_t>(default_)].name);
}

void Animator::onDisable() {
    // Only a play() made after this point may hold back the default state on the next enable.
    // current_ and time_ stay, so the state's name and progress can still be read.
    playedWhileDisabled_ = false;
    if (auto* s = Engine::get().findSystem<AnimatorSystem>()) s->remove(*this);
}

// A track marked missing counts as valid, so it is not searched for on each play; a component
// added later is therefore not picked up by play() alone. A target that was found and has since
// gone makes the whole state bind again.
bool Animator::bindingsValid(const State& state) const {
    if (state.bindings.size() != state.clip->tracks().size()) return false;
    for (const Binding& b : state.bindings)
        if (!b.missing && !b.target) return false;
    return true;
}

// Makes one binding per track, in track order and also for tracks that lack a target, because
// bindingsValid() compares the two counts.
void Animator::bind(State& state) {
    state.bindings.clear();
    state.bindings.reserve(state.clip->tracks().size());
    const auto& tracks = state.clip->tracks();
    for (size_t ti = 0; ti < tracks.size(); ++ti) {
        const AnimationTrack& track = tracks[ti];
        Binding b;
        b.track = ti;
        Transform* t = track.path.empty() ? &transform() : transform().find(track.path);
        GameObject* go = t ? &t->gameObject() : nullptr;
        const char* missing = nullptr;
        if (!go) {
            missing = "object";
        } else {
            switch (track.property) {
                case TrackProperty::LocalPosition:
                case TrackProperty::RotationZ:
                case TrackProperty::Scale:
                    b.kind = TargetKind::Transform;
                    b.target = t;
                    break;
                case TrackProperty::Active:
                    b.kind = TargetKind::GameObject;
                    b.target = go;
                    break;
                case TrackProperty::Color:
                    // An object that has both is driven through its sprite renderer; the graphic
                    // is only the fallback.
                    if (auto* sr = go->getComponent<SpriteRenderer>()) {
                        b.kind = TargetKind::Sprite;
                        b.target = sr;
                    } else if (auto* g = go->getComponent<Graphic>()) {
                        b.kind = TargetKind::Graphic;
                        b.target = g;
                    } else {
                        missing = "sprite renderer or UI graphic";
                    }
                    break;
                case TrackProperty::AnchoredPosition:
                    b.kind = TargetKind::Rect;
                    b.target = go->getComponent<RectTransform>();
                    if (!b.target) missing = "RectTransform";
                    break;
                case TrackProperty::CanvasGroupAlpha:
                    b.kind = TargetKind::Group;
                    b.target = go->getComponent<CanvasGroup>();
                    if (!b.target) missing = "CanvasGroup";
                    break;
                case TrackProperty::Float:
                    b.kind = TargetKind::Float;
                    // The setter itself cannot tell whether the object still exists, so the object
                    // is kept as the target and applyPose() skips the setter once it is gone.
                    b.target = go;
                    b.setFloat = track.binder(*go);
                    if (!b.setFloat) {
                        // With no target, applyPose() passes over this binding and never calls the
                        // empty function, which would throw.
                        b.target.reset();
                        missing = "property of the float track";
                    }
                    break;
            }
        }
        b.missing = missing != nullptr;
        if (missing && !warnedMissing_) {
            // Bad content: the track is skipped. Once per animator, so a looping figure does not flood the
            // log.
            warnedMissing_ = true;
            QC_LOG_WARN("Animator on '{}', clip '{}': no {} at '{}'; track skipped", gameObject().name(),
                        state.clip->name(), missing, track.path);
        }
        state.bindings.push_back(std::move(b));
    }
    state.bound = true;
}

// The serial catches another play() or addState(); the other tests catch a callback that disabled
// or destroyed the animator or its object without playing anything.
bool Animator::stillPlaying(uint32_t serial) const {
    return serial == playSerial_ && isActiveAndEnabled() && !pendingDestroy() &&
           !gameObject().isPendingDestroy();
}

// Needs a valid current_. Returns false as soon as a checked write has changed the serial, and the
// caller must then leave time and events to the newer playback.
bool Animator::applyPose(float time, uint32_t serial) {
    State& s = states_[static_cast<size_t>(current_)];
    const auto& tracks = s.clip->tracks();
    // Index loop: a track's write may run hooks (the active flag) that play another state.
    for (size_t i = 0; i < s.bindings.size(); ++i) {
        const Binding& b = s.bindings[i];
        Object* o = b.target.get();
        // Empty for tracks that were missing at bind time and for targets destroyed since.
        if (!o) continue;
        float v[4];
        const AnimationTrack& track = tracks[b.track];
        AnimationClip::sample(track, time, v);
        // Values are absolute; unchanged ones are not written, so a still pose does not mark
        // transforms changed every frame.
        switch (b.kind) {
            case TargetKind::Transform: {
                auto* t = static_cast<Transform*>(o);
                switch (track.property) {
                    case TrackProperty::LocalPosition:
                        if (Vec3 p{v[0], v[1], v[2]}; t->localPosition() != p) t->setLocalPosition(p);
                        break;
                    case TrackProperty::RotationZ:
                        if (t->localRotationZ() != v[0]) t->setLocalRotationZ(v[0]);
                        break;
                    // Only Scale is left here, since bind() gives the Transform kind to just three
                    // properties.
                    default:
                        if (Vec3 sc{v[0], v[1], v[2]}; t->localScale() != sc) t->setLocalScale(sc);
                        break;
                }
                break;
            }
            case TargetKind::GameObject: {
                auto* go = static_cast<GameObject*>(o);
                // The flag travels as a float, so 1 switches the object on and 0 switches it off.
                bool want = v[0] >= 0.5f;
                if (go->activeSelf() != want) {
                    go->setActive(want);
                    // Tested before s, b or tracks is used again: a hook may have added a state
                    // and moved the list, or bound this state anew, which leaves these references
                    // dangling.
                    if (serial != playSerial_) return false;
                }
                break;
            }
            case TargetKind::Sprite: {
                auto* sr = static_cast<SpriteRenderer*>(o);
                if (Color c{v[0], v[1], v[2], v[3]}; sr->color() != c) sr->setColor(c);
                break;
            }
            case TargetKind::Graphic: {
                auto* g = static_cast<Graphic*>(o);
                if (Color c{v[0], v[1], v[2], v[3]}; g->color() != c) g->setColor(c);
                break;
            }
            case TargetKind::Rect: {
                auto* rt = static_cast<RectTransform*>(o);
                if (Vec2 p{v[0], v[1]}; rt->anchoredPosition() != p) rt->setAnchoredPosition(p);
                break;
            }
            case TargetKind::Group: {
                auto* g = static_cast<CanvasGroup*>(o);
                if (g->alpha() != v[0]) g->setAlpha(v[0]);
                break;
            }
            case TargetKind::Float:
                // Written on every pass, changed or not, because a binder supplies a setter but no
                // way to read the current value.
                b.setFloat(v[0]);
                if (serial != playSerial_) return false;
                break;
        }
    }
    return true;
}

// Fires the events in the span after `from` up to and including `to`, so neighbouring frames share
// no event: one at 0.2 fires in the step 0.1 to 0.2 and not in 0.2 to 0.3. includeFrom adds the
// start itself, for a fresh play or a new loop. The caller must keep the clip alive, as a receiver
// may replace it in its state.
bool Animator::fireEvents(const AnimationClip& clip, float from, float to, bool includeFrom,
                          uint32_t serial) {
    const auto& events = clip.events();
    for (size_t i = 0; i < events.size(); ++i) {
        const AnimationEvent& e = events[i];
        if (e.time > to) break;  // sorted by time
        if (e.time < from || (e.time == from && !includeFrom)) continue;
        dispatch(e);
        if (!stillPlaying(serial)) return false;
    }
    return true;
}

// Every receiver gets the event, even if an earlier one starts another state; fireEvents() checks
// for that only after the last of them.
void Animator::dispatch(const AnimationEvent& event) {
    bool handled = false;
    const auto& components = gameObject().components();
    // Index loop: a receiver may add components.
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->pendingDestroy()) continue;
        // The call stands left of the ||, so a receiver is still called when an earlier one has
        // already handled the event.
        if (auto* r = dynamic_cast<AnimationEventReceiver*>(c))
            handled = r->onAnimationEvent(event) || handled;
    }
    // Warns once per animator, so a looping clip does not repeat the line on each pass.
    if (!handled && !warnedUnhandled_) {
        warnedUnhandled_ = true;
        QC_LOG_WARN("Animator on '{}': no receiver for event '{}'", gameObject().name(), event.function);
    }
}

void Animator::advance(float scaledDt, float unscaledDt) {
    if (current_ < 0 || finished_) return;
    if (pendingDestroy() || gameObject().isPendingDestroy()) return;
    // Taken before any callback can run; every later step is measured against it.
    const uint32_t serial = playSerial_;
    // The state's clip is shared and immutable; holding it keeps it alive through the callbacks.
    const AnimationClipPtr clipRef = states_[static_cast<size_t>(current_)].clip;
    const AnimationClip& clip = *clipRef;
    const float len = clip.length();
    const float dt = (updateMode_ == AnimatorUpdateMode::Unscaled ? unscaledDt : scaledDt) * speed_;
    const float from = time_;
    const bool includeFrom = fireFromStart_;
    // Cleared before the pose is written, so that a play() made by a hook can set it again for its
    // own start.
    fireFromStart_ = false;

    if (!clip.loop() || len <= 0) {
        // A one-shot clip stops on its last frame; an event at its very end fires once, on arrival.
        const float to = std::min(len, from + dt);
        // Clock and finished_ are set before the callbacks; set afterwards, they would overwrite a
        // play() made by one of them. At length 1, a step of 0.25 from 0.9 stops at 1 and fires an
        // event placed at 1. A looping clip without length also ends here, as the wrap below
        // divides by the length.
        time_ = to;
        if (to >= len) finished_ = true;
        if (!applyPose(to, serial)) return;
        fireEvents(clip, from, to, includeFrom, serial);
        return;
    }

    const float to = from + dt;
    if (to < len) {
        time_ = to;
        if (!applyPose(to, serial)) return;
        fireEvents(clip, from, to, includeFrom, serial);
        return;
    }
    // Wrapped: the end of this loop (an event at the end fires once per loop), any whole loops, then
    // the start of the new one.
    const double wraps = std::floor(static_cast<double>(to) / len);
    // With length 1, a step of 2.5 from 0.75 reaches 3.25: three wraps and a new time of 0.25. The
    // max keeps rounding from giving a time below zero, and the cap on the next line keeps the
    // conversion to int in range.
    time_ = std::max(0.f, static_cast<float>(to - wraps * len));
    loopsDone_ += static_cast<int>(std::min(wraps, 1e6));
    if (!applyPose(time_, serial)) return;
    if (!fireEvents(clip, from, len, includeFrom, serial)) return;
    // One wrap is the end of the loop just left, whose events have fired above. In the example two
    // whole loops remain, then the piece from 0 to 0.25.
    const int whole = static_cast<int>(std::min(wraps - 1, static_cast<double>(kMaxLoopsFiredPerFrame)));
    for (int k = 0; k < whole; ++k)
        if (!fireEvents(clip, 0, len, true, serial)) return;
    // Includes time 0, so a step that lands exactly on the end also fires the new loop's start
    // events. The next advance() excludes its own start and does not repeat them.
    fireEvents(clip, 0, time_, true, serial);
}

}  // namespace eng
