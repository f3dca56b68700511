/*
 * Gives the value types for 2D layout and drawing: vectors, colours, rectangles and affine
 * transforms, with interpolation helpers. Points pass through a transform by Apply, directions by
 * ApplyVector; transforms chain by multiplication, with the inner one applied first, and Inverse
 * leads back. Everything is plain float data without shared state, and equality compares exactly,
 * with no tolerance.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bw {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float DEG_TO_RAD = PI / 180.0f;

struct Vec2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(Vec2 other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(Vec2 other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    constexpr Vec2& operator+=(Vec2 other) { x += other.x; y += other.y; return *this; }
    constexpr Vec2& operator-=(Vec2 other) { x -= other.x; y -= other.y; return *this; }
    constexpr Vec2& operator*=(float factor) { x *= factor; y *= factor; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    // Component-wise product, as used for sizes scaled per axis.
    constexpr Vec2 Scaled(Vec2 other) const { return {x * other.x, y * other.y}; }
    float Length() const { return std::sqrt(x * x + y * y); }

    static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
    static constexpr Vec2 One() { return {1.0f, 1.0f}; }
    static constexpr Vec2 Half() { return {0.5f, 0.5f}; }
};

constexpr Vec2 operator*(float factor, Vec2 v) { return v * factor; }

// t is not clamped, so values outside 0 to 1 extrapolate: Lerp(10, 20, 1.5) gives 25. Use Clamp01
// first where that is unwanted.
constexpr float Lerp(float from, float to, float t) { return from + (to - from) * t; }
constexpr Vec2 Lerp(Vec2 from, Vec2 to, float t) { return {Lerp(from.x, to.x, t), Lerp(from.y, to.y, t)}; }
// The point at t (0 to 1) of the curve from `from` to `to` pulled towards `control`.
constexpr Vec2 QuadraticBezier(Vec2 from, Vec2 control, Vec2 to, float t)
{
    // Interpolates along both legs, then between the two results. From (0, 0) over (1, 2) to (2,
    // 0) at t 0.5, the points (0.5, 1) and (1.5, 1) give (1, 1).
    return Lerp(Lerp(from, control, t), Lerp(control, to, t), t);
}
constexpr float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// Straight (not premultiplied) RGBA, each channel in [0, 1].
struct Color
{
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Channels multiply without clamping; factors within 0 to 1 keep the product there, and white
    // leaves a colour unchanged.
    constexpr Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }

    // From 0xRRGGBB or 0xRRGGBBAA written as a hex literal.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f)
    {
        // Reads red, green and blue from the low 24 bits and ignores higher ones; opacity comes
        // from the alpha argument. 0xFF8000 gives about (1, 0.502, 0).
        return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
    }

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

constexpr Color Lerp(const Color& from, const Color& to, float t)
{
    return {Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t)};
}

// An axis-aligned rectangle: position is its minimum corner.
struct Rect
{
    Vec2 position;
    Vec2 size;

    constexpr Vec2 Min() const { return position; }
    constexpr Vec2 Max() const { return position + size; }
    constexpr Vec2 Center() const { return position + size * 0.5f; }
    constexpr bool Contains(Vec2 point) const
    {
        // Edges on all four sides count as inside, so two rectangles sharing an edge both contain
        // a point on it.
        return point.x >= position.x && point.y >= position.y && point.x <= position.x + size.x
            && point.y <= position.y + size.y;
    }
    constexpr bool operator==(const Rect&) const = default;
};

// 2D affine transform: | a c tx |
//                      | b d ty |
struct Affine2D
{
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    static Affine2D Compose(Vec2 translation, float rotationDegrees, Vec2 scale)
    {
        const float radians = rotationDegrees * DEG_TO_RAD;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        // Scales first, then rotates counter-clockwise, then translates. With 90 degrees and scale
        // (2, 1), the point (1, 0) goes to about (0, 2) plus the translation.
        return {cosine * scale.x, sine * scale.x, -sine * scale.y, cosine * scale.y, translation.x, translation.y};
    }

    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Leaves out the translation, for offsets and directions rather than positions.
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    constexpr Affine2D operator*(const Affine2D& inner) const
    {
        return {a * inner.a + c * inner.b, b * inner.a + d * inner.b, a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }

    // A degenerate transform (zero scale) inverts to identity: nothing can be hit or placed through it anyway.
    Affine2D Inverse() const
    {
        const float determinant = a * d - b * c;
        // The determinant is the signed area scale, for a composed transform the product of both
        // scale factors; dividing by one near zero would yield huge or infinite entries.
        if (std::abs(determinant) < 1e-12f)
            return {};
        const float inv = 1.0f / determinant;
        return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
    }
};

} // namespace bw
