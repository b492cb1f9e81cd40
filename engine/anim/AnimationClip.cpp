/*
 * Builds animation clips from typed key lists and reads track values at a given time. The typed
 * builder methods check their keys, flatten them to keyframes of up to four floats and hand them
 * to addTrack(), then return the clip so calls can be chained. Keys and events are clamped to the
 * clip's length and kept in time order as they are added, and sample() depends on that order for
 * its binary search.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"

namespace eng {

// NaN fails both comparisons, so it becomes 0 and is warned about just like a negative length. An
// exact 0 is accepted without a warning.
AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length > 0 ? length : 0), loop_(loop) {
    if (!(length >= 0)) QC_LOG_WARN("Animation clip '{}' has a bad length; using 0", name_);
}

// Expects at least one key, which the builders ensure through hasKeys(), since sample() reads the
// first and last key unchecked.
AnimationTrack& AnimationClip::addTrack(std::string path, TrackProperty property,
                                        std::vector<Keyframe> keys) {
    // In a clip of length 2, a key at 2.5 moves to 2 and one at -1 to 0. NaN needs its own test:
    // clamp would let it through and it would upset the sort's ordering.
    for (Keyframe& k : keys) k.time = std::isnan(k.time) ? 0.f : std::clamp(k.time, 0.f, length_);
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    tracks_.push_back(AnimationTrack{std::move(path), property, std::move(keys), {}});
    return tracks_.back();
}

namespace {
// The fill function writes only the channels its type has; the others stay as Keyframe initialises
// them.
template <class T, class F>
std::vector<Keyframe> convert(const std::vector<ClipKey<T>>& keys, F&& fill) {
    std::vector<Keyframe> out;
    out.reserve(keys.size());
    for (const auto& k : keys) {
        Keyframe f;
        f.time = k.time;
        fill(k.value, f.value);
        out.push_back(f);
    }
    return out;
}
void fill3(Vec3 v, float* o) {
    o[0] = v.x;
    o[1] = v.y;
    o[2] = v.z;
}
void fill1(float v, float* o) {
    o[0] = v;
}
}  // namespace

// Builders call this before moving path away, because the warning prints it.
bool AnimationClip::hasKeys(size_t count, const std::string& path) const {
    if (count == 0) QC_LOG_WARN("Animation clip '{}': a track on '{}' has no keys; dropped", name_, path);
    return count > 0;
}

AnimationClip& AnimationClip::localPosition(std::string path, const std::vector<ClipKey<Vec3>>& keys) {
    if (!hasKeys(keys.size(), path)) return *this;
    addTrack(std::move(path), TrackProperty::LocalPosition, convert(keys, fill3));
    return *this;
}

AnimationClip& AnimationClip::rotationZ(std::string path, const std::vector<ClipKey<float>>& keys) {
    if (!hasKeys(keys.size(), path)) return *this;
    addTrack(std::move(path), TrackProperty::RotationZ, convert(keys, fill1));
    return *this;
}

AnimationClip& AnimationClip::scale(std::string path, const std::vector<ClipKey<Vec3>>& keys) {
    if (!hasKeys(keys.size(), path)) return *this;
    addTrack(std::move(path), TrackProperty::Scale, convert(keys, fill3));
    return *this;
}

AnimationClip& AnimationClip::color(std::string path, const std::vector<ClipKey<Color>>& keys) {
    if (!hasKeys(keys.size(), path)) return *this;
    addTrack(std::move(path), TrackProperty::Color, convert(keys, [](Color c, float* o) {
                 o[0] = c.r;
                 o[1] = c.g;
                 o[2] = c.b;
                 o[3] = c.a;
             }));
    return *this;
}

AnimationClip& AnimationClip::active(std::string path, const std::vector<ClipKey<bool>>& keys) {
    if (!hasKeys(keys.size(), path)) return *this;
    // Stored as 1 or 0 to fit the common float keyframe; sample() steps between these keys and
    // doesn't blend them.
    addTrack(std::move(path), TrackProperty::Active,
             convert(keys, [](bool b, float* o) { o[0] = b ? 1.f : 0.f; }));
    return *this;
}

AnimationClip& AnimationClip::anchoredPosition(std::string path, const std::vector<ClipKey<Vec2>>& keys) {
    if (!hasKeys(keys.size(), path)) return *this;
    addTrack(std::move(path), TrackProperty::AnchoredPosition, convert(keys, [](Vec2 v, float* o) {
                 o[0] = v.x;
                 o[1] = v.y;
             }));
    return *this;
}

AnimationClip& AnimationClip::canvasGroupAlpha(std::string path, const std::vector<ClipKey<float>>& keys) {
    if (!hasKeys(keys.size(), path)) return *this;
    addTrack(std::move(path), TrackProperty::CanvasGroupAlpha, convert(keys, fill1));
    return *this;
}

AnimationClip& AnimationClip::floatTrack(std::string path, FloatTrackBinder binder,
                                         const std::vector<ClipKey<float>>& keys) {
    if (!hasKeys(keys.size(), path)) return *this;
    if (!binder) {
        QC_LOG_WARN("Animation clip '{}': a float track on '{}' has no binder; dropped", name_, path);
        return *this;
    }
    // The binder is set through the returned reference at once, before another track can be added.
    addTrack(std::move(path), TrackProperty::Float, convert(keys, fill1)).binder = std::move(binder);
    return *this;
}

AnimationClip& AnimationClip::event(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    return event(std::move(e));
}

AnimationClip& AnimationClip::event(AnimationEvent e) {
    e.time = std::isnan(e.time) ? 0.f : std::clamp(e.time, 0.f, length_);
    // Searching for the first later event puts a new one behind those with an equal time, so
    // events at the same moment keep the order in which they were added.
    auto pos = std::upper_bound(events_.begin(), events_.end(), e.time,
                                [](float t, const AnimationEvent& x) { return t < x.time; });
    events_.insert(pos, std::move(e));
    return *this;
}

// Times before the first key or after the last hold that key's value, so a single-key track is
// constant.
void AnimationClip::sample(const AnimationTrack& track, float time, float out[4]) {
    const auto& keys = track.keys;
    auto copy = [out](const Keyframe& k) {
        for (int i = 0; i < 4; ++i) out[i] = k.value[i];
    };
    if (time <= keys.front().time) {
        copy(keys.front());
        return;
    }
    if (time >= keys.back().time) {
        copy(keys.back());
        return;
    }
    // First key after `time`; keys.front() <= time < keys.back() here, so both neighbours exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    // With two inner keys at the same time the value jumps: just before it the blend heads for the
    // first, and from that time on it starts at the second.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    // An on/off state has no halfway value, so the earlier key holds until the next is reached:
    // with 1 at time 0 and 0 at time 2, time 1.9 still gives 1.
    if (track.property == TrackProperty::Active) {
        copy(a);
        return;
    }
    float span = b.time - a.time;
    // Fraction of the way between the keys. With value 10 at time 0 and 20 at time 2, time 0.5
    // gives f = 0.25 and a result of 12.5.
    float f = span > 0 ? (time - a.time) / span : 1.f;
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
}

}  // namespace eng
