#pragma once
// A key-framed animation: tracks that move objects found by path below the animated object, and events
// that call a named operation on the animated object's components. Values between keys are linear;
// the active flag steps. Clips are immutable once built and shared between animators.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

enum class TrackProperty : uint8_t {
    LocalPosition,     // Transform, x y z
    RotationZ,         // Transform, local degrees
    Scale,             // Transform, local x y z
    Color,             // SpriteRenderer, or a UI graphic (Image, Text)
    Active,            // GameObject active flag, stepped
    AnchoredPosition,  // RectTransform, x y
    CanvasGroupAlpha,  // CanvasGroup
    Float,             // any float, through a binder
};

// One key of a track (named apart from the input's Key, which shares the namespace).
template <class T>
struct ClipKey {
    float time = 0;
    T value{};
};

struct Keyframe {
    float time = 0;
    float value[4] = {0, 0, 0, 0};
};

// Binds a Float track to the object at its path when the state is bound: returns the setter the
// animator calls with the sampled value, or an empty function when the object lacks what the track
// drives. The setter outlives the frame, so it holds a Ref to any component it writes.
using FloatTrackBinder = std::function<std::function<void(float)>(GameObject&)>;

struct AnimationTrack {
    std::string path;  // slash-separated names below the animated object; empty for the object itself
    TrackProperty property = TrackProperty::LocalPosition;
    std::vector<Keyframe> keys;  // sorted by time, at least one
    FloatTrackBinder binder;     // Float tracks only
};

struct AnimationEvent {
    float time = 0;
    std::string function;  // the operation's name, as the receivers know it
    std::string stringParameter;
    float floatParameter = 0;
    int intParameter = 0;
};

class AnimationClip {
  public:
    AnimationClip(std::string name, float length, bool loop = false);

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<AnimationTrack>& tracks() const { return tracks_; }
    const std::vector<AnimationEvent>& events() const { return events_; }  // sorted by time

    // Builders. Keys may come in any order; times are clamped to [0, length]. A track with no keys is
    // dropped with a log line.
    AnimationClip& localPosition(std::string path, const std::vector<ClipKey<Vec3>>& keys);
    AnimationClip& rotationZ(std::string path, const std::vector<ClipKey<float>>& keys);
    AnimationClip& scale(std::string path, const std::vector<ClipKey<Vec3>>& keys);
    AnimationClip& color(std::string path, const std::vector<ClipKey<Color>>& keys);
    AnimationClip& active(std::string path, const std::vector<ClipKey<bool>>& keys);
    AnimationClip& anchoredPosition(std::string path, const std::vector<ClipKey<Vec2>>& keys);
    AnimationClip& canvasGroupAlpha(std::string path, const std::vector<ClipKey<float>>& keys);
    AnimationClip& floatTrack(std::string path, FloatTrackBinder binder,
                              const std::vector<ClipKey<float>>& keys);
    AnimationClip& event(float time, std::string function);
    AnimationClip& event(AnimationEvent e);

    // The track's value at `time`, written to out[0..3].
    static void sample(const AnimationTrack& track, float time, float out[4]);

  private:
    bool hasKeys(size_t count, const std::string& path) const;
    AnimationTrack& addTrack(std::string path, TrackProperty property, std::vector<Keyframe> keys);

    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<AnimationTrack> tracks_;
    std::vector<AnimationEvent> events_;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

}  // namespace eng
