#pragma once
// Easing curves for tweens and value interpolation: linear and Penner's set.
#include <cstdint>

namespace eng {

enum class Ease : uint8_t {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InSine,
    OutSine,
    InOutSine,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The eased fraction of progress t (clamped to [0, 1]); exactly 0 at t = 0 and 1 at t = 1. Back and
// elastic curves leave [0, 1] in between.
float evaluateEase(Ease ease, float t);

}  // namespace eng
