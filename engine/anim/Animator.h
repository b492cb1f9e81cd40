#pragma once
// Plays named clip states on an object and its children. play() restarts a state and applies its
// first frame at once; the AnimatorSystem advances enabled animators once a frame, after coroutines.
// Disabling the animator leaves the pose where it is; enabling it again restarts the default state
// (so a pooled effect plays from the start each time it is taken), unless play() was called while
// it was disabled, in which case that state goes on.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace eng {

enum class AnimatorUpdateMode : uint8_t {
    Normal,    // scaled game time: stops at time scale 0
    Unscaled,  // real time: pop-ups animate while the game is paused
};

class Animator final : public Behaviour {
  public:
    Animator() = default;
    ~Animator() override;

    // The first state added is the default state. Adding it to an enabled animator that plays
    // nothing starts it.
    void addState(std::string name, AnimationClipPtr clip);
    void addClip(AnimationClipPtr clip);  // a state named after the clip
    bool hasState(std::string_view name) const { return findState(name) >= 0; }
    void setDefaultState(std::string_view name);

    // Restarts the state from time 0 and applies its first frame now. An unknown name is logged and
    // changes nothing.
    void play(std::string_view state);
    // The state is current, the animator is enabled and the clip has not reached its end (a looping
    // clip never does).
    bool isPlaying(std::string_view state) const;
    bool isPlaying() const;
    // The current state's name, also after a one-shot clip ended or while disabled; empty when none.
    const std::string& currentStateName() const;
    // Completed loops plus the fraction of the current one; a one-shot clip stays at 1 once ended.
    float normalizedTime() const;

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    void setUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }

    // The largest scale (x, y, by magnitude) any of this animator's clips give the target; zero where
    // none animates it. The renderer bakes animated sprites at that size before they are shown.
    Vec2 largestScale(const Transform& target) const;

    // Resolves the current state's track paths again (after its objects were re-parented or renamed).
    void rebind();

    void onEnable() override;
    void onDisable() override;

  private:
    friend class AnimatorSystem;

    enum class TargetKind : uint8_t { Transform, GameObject, Sprite, Graphic, Rect, Group, Float };
    struct Binding {
        size_t track = 0;  // index into the clip's tracks
        Ref<Object> target;
        TargetKind kind = TargetKind::Transform;
        bool missing = false;  // the path or the component was not there at bind time
        std::function<void(float)> setFloat;
    };
    struct State {
        std::string name;
        AnimationClipPtr clip;
        std::vector<Binding> bindings;  // resolved on the state's first play, kept while valid
        bool bound = false;
    };

    int findState(std::string_view name) const;
    void bind(State& state);
    bool bindingsValid(const State& state) const;
    // Both return false when playback changed under them (another play, disabled, destroyed).
    bool applyPose(float time, uint32_t serial);
    bool fireEvents(const AnimationClip& clip, float from, float to, bool includeFrom, uint32_t serial);
    bool stillPlaying(uint32_t serial) const;
    void dispatch(const AnimationEvent& event);
    void advance(float scaledDt, float unscaledDt);  // called by AnimatorSystem

    std::vector<State> states_;
    int current_ = -1;
    int default_ = -1;
    float time_ = 0;  // within the current loop
    int loopsDone_ = 0;
    bool finished_ = false;
    bool fireFromStart_ = false;  // the next advance also fires events at its start time
    bool playedWhileDisabled_ = false;
    float speed_ = 1;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    uint32_t playSerial_ = 0;
    int systemSlot_ = -1;  // index in AnimatorSystem's list while registered
    bool warnedMissing_ = false;
    bool warnedUnhandled_ = false;
};

}  // namespace eng
