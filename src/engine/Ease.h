#pragma once

namespace bw {

// Easing curves for tweens. The values are stored in data files, so they never change meaning.
enum class Ease : int
{
    Linear = 0,
    InQuad = 1,
    OutQuad = 2,
    InOutQuad = 3,
    InCubic = 4,
    OutCubic = 5,
    InOutCubic = 6,
    InSine = 7,
    OutSine = 8,
    InOutSine = 9,
    InBack = 10,
    OutBack = 11,
    InOutBack = 12,
    OutElastic = 13,
    OutBounce = 14,
    InExpo = 15,
    OutExpo = 16,
    InOutExpo = 17,
    InElastic = 18,
    InOutElastic = 19,
    InBounce = 20,
    InOutBounce = 21,
};

inline constexpr int EASE_COUNT = 22;

// Maps linear progress t (clamped to [0, 1]) onto the curve. Every curve gives exactly 0 at 0 and 1 at 1;
// the back and elastic curves overshoot in between.
float Evaluate(Ease ease, float t);

} // namespace bw
