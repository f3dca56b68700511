/*
 * Computes easing curves as plain formulas of t, with no stored state. Evaluate settles the two
 * ends itself and passes what lies between to Curve, which picks the formula or one of the longer
 * helpers.
 */
#include "engine/Ease.h"

#include "engine/Math.h"

#include <cmath>

namespace bw {

namespace {

// With this value InBack dips to about -0.1 and OutBack peaks at about 1.1.
constexpr float BACK_OVERSHOOT = 1.70158f;
constexpr float BACK_IN_OUT_OVERSHOOT = BACK_OVERSHOOT * 1.525f;
constexpr float ELASTIC_PERIOD = 2.0f * PI / 3.0f;
constexpr float ELASTIC_IN_OUT_PERIOD = 2.0f * PI / 4.5f;
constexpr float BOUNCE_STRENGTH = 7.5625f;
constexpr float BOUNCE_SPAN = 2.75f;

float Square(float x)
{
    return x * x;
}

float Cube(float x)
{
    return x * x * x;
}

// Four parabolas that meet at height 1. BOUNCE_STRENGTH is BOUNCE_SPAN squared, so the first one
// reaches 7.5625 / 7.5625 = 1 at t = 1 / 2.75; changing one constant alone would make the curve
// jump.
float OutBounceCurve(float t)
{
    if (t < 1.0f / BOUNCE_SPAN)
        return BOUNCE_STRENGTH * t * t;
    if (t < 2.0f / BOUNCE_SPAN)
    {
        // Centres t on the arc's lowest point, 0.75. Both ends lie 0.5 / 2.75 away, which adds
        // 0.25 and gives 1 again.
        t -= 1.5f / BOUNCE_SPAN;
        return BOUNCE_STRENGTH * t * t + 0.75f;
    }
    if (t < 2.5f / BOUNCE_SPAN)
    {
        t -= 2.25f / BOUNCE_SPAN;
        return BOUNCE_STRENGTH * t * t + 0.9375f;
    }
    t -= 2.625f / BOUNCE_SPAN;
    return BOUNCE_STRENGTH * t * t + 0.984375f;
}

float InOutExpoCurve(float t)
{
    // Both halves give 0.5 at t = 0.5, so they join without a step.
    return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
}

float InOutBackCurve(float t)
{
    if (t < 0.5f)
        return Square(2.0f * t) * ((BACK_IN_OUT_OVERSHOOT + 1.0f) * 2.0f * t - BACK_IN_OUT_OVERSHOOT) / 2.0f;
    // Runs from -1 to 0, which makes this half the first one turned about the point (0.5, 0.5).
    const float u = 2.0f * t - 2.0f;
    return (Square(u) * ((BACK_IN_OUT_OVERSHOOT + 1.0f) * u + BACK_IN_OUT_OVERSHOOT) + 2.0f) / 2.0f;
}

float InOutElasticCurve(float t)
{
    // Shared by both halves. It is -1 at t = 0.5, where both formulas then give 0.5.
    const float wave = std::sin((20.0f * t - 11.125f) * ELASTIC_IN_OUT_PERIOD);
    if (t < 0.5f)
        return -(std::exp2(20.0f * t - 10.0f) * wave) / 2.0f;
    return std::exp2(-20.0f * t + 10.0f) * wave / 2.0f + 1.0f;
}

float Curve(Ease ease, float t)
{
    switch (ease)
    {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - Square(1.0f - t);
    // Each half covers half the height: 0.25 gives 0.125 and 0.75 gives 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - Square(-2.0f * t + 2.0f) / 2.0f;
    case Ease::InCubic: return Cube(t);
    case Ease::OutCubic: return 1.0f - Cube(1.0f - t);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * Cube(t) : 1.0f - Cube(-2.0f * t + 2.0f) / 2.0f;
    case Ease::InSine: return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine: return std::sin(t * PI / 2.0f);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) / 2.0f;
    case Ease::InBack: return (BACK_OVERSHOOT + 1.0f) * Cube(t) - BACK_OVERSHOOT * t * t;
    case Ease::OutBack: return 1.0f + (BACK_OVERSHOOT + 1.0f) * Cube(t - 1.0f) + BACK_OVERSHOOT * Square(t - 1.0f);
    case Ease::InOutBack: return InOutBackCurve(t);
    case Ease::OutElastic: return std::exp2(-10.0f * t) * std::sin((10.0f * t - 0.75f) * ELASTIC_PERIOD) + 1.0f;
    case Ease::OutBounce: return OutBounceCurve(t);
    case Ease::InExpo: return std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo: return InOutExpoCurve(t);
    case Ease::InElastic: return -std::exp2(10.0f * t - 10.0f) * std::sin((10.0f * t - 10.75f) * ELASTIC_PERIOD);
    case Ease::InOutElastic: return InOutElasticCurve(t);
    // An "in" bounce is the "out" bounce run backwards and upside down.
    case Ease::InBounce: return 1.0f - OutBounceCurve(1.0f - t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1.0f - OutBounceCurve(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + OutBounceCurve(2.0f * t - 1.0f)) / 2.0f;
    }
    // A value read from data that names no curve: move linearly rather than not at all.
    return t;
}

} // namespace

// NaN fails the first test and gives 0, so Curve sees only values strictly between 0 and 1.
float Evaluate(Ease ease, float t)
{
    // The exponential and elastic curves only approach their ends; pin them so tweens land exactly.
    if (!(t > 0.0f))
        return 0.0f;
    if (t >= 1.0f)
        return 1.0f;
    return Curve(ease, t);
}

} // namespace bw
