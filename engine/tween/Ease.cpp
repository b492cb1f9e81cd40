/*
 * Turns tween progress into an eased fraction by passing it to the tweeny curve that the enum
 * value selects. Progress at or beyond either end is answered before any curve runs, so the curves
 * see only values strictly between 0 and 1. Nothing is stored between calls, and the caller
 * applies the fraction to its own start and end values: 0.25 between 10 and 20 gives 12.5.
 */
#include "engine/tween/Ease.h"

#include <tweeny/tweeny.h>
#include <cstdint>  // tweeny's headers use fixed-width types without including this

namespace eng {

// The curves are evaluated on the unit range only: tweeny's in-out bounce mixes up start and end when
// start is not 0, and we lerp the real values ourselves.
float evaluateEase(Ease ease, float t) {
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    // Both ends return constants, so a finished tween lands exactly on its end value whatever
    // rounding a curve has.
    if (t >= 1.f) return 1.f;
    using E = tweeny::easing;
    // The ends are written as float literals because tweeny's result takes their type; integer
    // ends would lose the fraction. At t = 0.5, InQuad gives 0.25 and OutQuad 0.75.
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, 0.f, 1.f);
        case Ease::InQuad:
            return E::quadraticIn.run(t, 0.f, 1.f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuad:
            return E::quadraticInOut.run(t, 0.f, 1.f);
        case Ease::InCubic:
            return E::cubicIn.run(t, 0.f, 1.f);
        case Ease::OutCubic:
            return E::cubicOut.run(t, 0.f, 1.f);
        case Ease::InOutCubic:
            return E::cubicInOut.run(t, 0.f, 1.f);
        case Ease::InQuart:
            return E::quarticIn.run(t, 0.f, 1.f);
        case Ease::OutQuart:
            return E::quarticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuart:
            return E::quarticInOut.run(t, 0.f, 1.f);
        case Ease::InQuint:
            return E::quinticIn.run(t, 0.f, 1.f);
        case Ease::OutQuint:
            return E::quinticOut.run(t, 0.f, 1.f);
        case Ease::InOutQuint:
            return E::quinticInOut.run(t, 0.f, 1.f);
        case Ease::InSine:
            return E::sinusoidalIn.run(t, 0.f, 1.f);
        case Ease::OutSine:
            return E::sinusoidalOut.run(t, 0.f, 1.f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, 0.f, 1.f);
        case Ease::InExpo:
            return E::exponentialIn.run(t, 0.f, 1.f);
        case Ease::OutExpo:
            return E::exponentialOut.run(t, 0.f, 1.f);
        case Ease::InOutExpo:
            return E::exponentialInOut.run(t, 0.f, 1.f);
        case Ease::InCirc:
            return E::circularIn.run(t, 0.f, 1.f);
        case Ease::OutCirc:
            return E::circularOut.run(t, 0.f, 1.f);
        case Ease::InOutCirc:
            return E::circularInOut.run(t, 0.f, 1.f);
        // Results are passed on unclamped: InBack at t = 0.5 gives about -0.088, so callers must
        // accept fractions outside the unit range.
        case Ease::InBack:
            return E::backIn.run(t, 0.f, 1.f);
        case Ease::OutBack:
            return E::backOut.run(t, 0.f, 1.f);
        case Ease::InOutBack:
            return E::backInOut.run(t, 0.f, 1.f);
        case Ease::InElastic:
            return E::elasticIn.run(t, 0.f, 1.f);
        case Ease::OutElastic:
            return E::elasticOut.run(t, 0.f, 1.f);
        case Ease::InOutElastic:
            return E::elasticInOut.run(t, 0.f, 1.f);
        case Ease::InBounce:
            return E::bounceIn.run(t, 0.f, 1.f);
        case Ease::OutBounce:
            return E::bounceOut.run(t, 0.f, 1.f);
        case Ease::InOutBounce:
            return E::bounceInOut.run(t, 0.f, 1.f);
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer; it
    // eases linearly. Leaving out a default case lets compilers warn when a new enumerator has no
    // curve.
    return t;
}

}  // namespace eng
