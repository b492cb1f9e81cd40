#pragma once

namespace eng {

// The loop's clocks. Game time is scaled by timeScale; unscaled time is the frame's real time.
class Time {
public:
    static float deltaTime();          // scaled; the fixed step inside fixedUpdate
    static float unscaledDeltaTime();
    static float time();               // scaled seconds since start
    static float unscaledTime();
    static float realtimeSinceStartup() { return unscaledTime(); }
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static float fixedTime();
    static long frameCount();

    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaxFrameTime = 1.f / 3.f;
    static constexpr int kMaxFixedStepsPerFrame = 17;  // one capped frame's worth
};

}  // namespace eng
