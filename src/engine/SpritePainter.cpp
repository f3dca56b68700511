/*
 * Paints sprites pixel by pixel in plain code, with antialiased edges for the shapes. RoundedRect,
 * which Disc reuses, gets fill, bevel, outline and edge coverage from one signed distance per
 * pixel. Star and Gem instead give Supersample a function that says which colour, if any, lies at
 * a point. Glow blends two colours by distance from the centre. Shapes are worked out with y up,
 * and PixelCentre converts from rows stored top first.
 */
#include "engine/SpritePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace bw {

namespace {

// Gives 16 samples per pixel; the cost grows with the square of this number.
constexpr int SAMPLES_PER_AXIS = 4;

std::uint32_t ToByte(float channel)
{
    // Clamping first keeps an out-of-range channel from spilling into its neighbours when Pack
    // shifts and joins the bytes.
    return static_cast<std::uint32_t>(std::lround(Clamp01(channel) * 255.0f));
}

// Straight-alpha colour with its alpha scaled by the shape's coverage, packed as 0xAABBGGRR.
std::uint32_t Pack(const Color& colour, float coverage)
{
    return ToByte(colour.r) | (ToByte(colour.g) << 8) | (ToByte(colour.b) << 16) | (ToByte(colour.a * coverage) << 24);
}

// Blends in premultiplied space so a transparent end does not pull the colour towards black.
Color MixPremultiplied(const Color& from, const Color& to, float t)
{
    const float alpha = Lerp(from.a, to.a, t);
    // Avoids dividing by zero below while still choosing a hue for the invisible pixel: when t is
    // 0 and only `to` is visible, it takes the colour of `to`.
    if (alpha <= 0.0f)
        return (to.a > 0.0f || t >= 0.5f) ? to.WithAlpha(0.0f) : from.WithAlpha(0.0f);
    // Weights each end by its alpha, then divides the mixed alpha out again. Halfway from clear
    // black to opaque red gives full red at alpha 0.5, not dark red.
    const auto channel = [&](float a, float b) { return Lerp(a * from.a, b * to.a, t) / alpha; };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), alpha};
}

// Towards white for a positive amount, towards black for a negative one; alpha is kept.
Color Shade(const Color& colour, float amount)
{
    const float target = amount > 0.0f ? 1.0f : 0.0f;
    const float t = Clamp01(std::abs(amount));
    return {Lerp(colour.r, target, t), Lerp(colour.g, target, t), Lerp(colour.b, target, t), colour.a};
}

struct BoxDistance
{
    // Negative inside the shape, in pixels.
    float Distance = 0.0f;
    // Vertical part of the outward direction to the nearest edge (y up).
    float NormalY = 0.0f;
};

// Signed distance of a point (relative to the centre, y up) to a rounded box.
BoxDistance RoundedBox(Vec2 point, Vec2 halfSize, float radius)
{
    // Measures from the inner box whose corners are the centres of the corner arcs; positive means
    // beyond it on that axis.
    const float qx = std::abs(point.x) - (halfSize.x - radius);
    const float qy = std::abs(point.y) - (halfSize.y - radius);
    const float signY = point.y < 0.0f ? -1.0f : 1.0f;
    if (qx > 0.0f || qy > 0.0f)
    {
        // For half size 10 by 10, radius 4 and point (9, 9), this is (3, 3) with length 4.24, so
        // the distance is 0.24, just outside the arc.
        const Vec2 outside = {std::max(qx, 0.0f), std::max(qy, 0.0f)};
        const float length = outside.Length();
        return {length - radius, length > 0.0f ? signY * outside.y / length : 0.0f};
    }
    // Within the inner box the closer edge wins; left and right edges, and ties, have no vertical
    // part.
    return {std::max(qx, qy) - radius, qy > qx ? signY : 0.0f};
}

Vec2 PixelCentre(int column, int row, int height)
{
    // Row 0 is the top, so with height 4 it gives y 3.5 and row 3 gives 0.5.
    return {static_cast<float>(column) + 0.5f, static_cast<float>(height - row) - 0.5f};
}

SpritePtr MakeSprite(const std::string& name, int width, int height, std::vector<std::uint32_t> pixels, SpriteBorder border = {})
{
    return std::make_shared<const Sprite>(name, width, height, std::move(pixels), border);
}

// Paints a shape given by a function from a point (pixels, y up) to its colour there, or nothing outside.
// Each pixel averages a grid of samples; `fallback` colours the fully transparent pixels.
SpritePtr Supersample(const std::string& name, int width, int height, const Color& fallback,
    const std::function<std::optional<Color>(Vec2)>& shape)
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    constexpr float STEP = 1.0f / SAMPLES_PER_AXIS;
    constexpr float SAMPLE_COUNT = SAMPLES_PER_AXIS * SAMPLES_PER_AXIS;
    for (int row = 0; row < height; ++row)
    {
        for (int column = 0; column < width; ++column)
        {
            Color sum = Color::Clear();
            const Vec2 corner = PixelCentre(column, row, height) - Vec2::Half();
            for (int sy = 0; sy < SAMPLES_PER_AXIS; ++sy)
            {
                for (int sx = 0; sx < SAMPLES_PER_AXIS; ++sx)
                {
                    // Samples sit at the centres of the sub-cells: 0.125, 0.375, 0.625 and 0.875
                    // along each axis.
                    const Vec2 offset = {(static_cast<float>(sx) + 0.5f) * STEP, (static_cast<float>(sy) + 0.5f) * STEP};
                    // Colours are summed weighted by alpha, so samples outside the shape add
                    // nothing and do not darken the edge.
                    if (const std::optional<Color> colour = shape(corner + offset))
                        sum = {sum.r + colour->r * colour->a, sum.g + colour->g * colour->a, sum.b + colour->b * colour->a, sum.a + colour->a};
                }
            }
            // The average is made opaque because the coverage passed to Pack already carries the
            // alpha. With 8 of 16 opaque samples inside, sum.a is 8, coverage 0.5 and the stored
            // alpha 128.
            const Color average = sum.a > 0.0f ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, 1.0f} : fallback.WithAlpha(1.0f);
            pixels[static_cast<std::size_t>(row * width + column)] = Pack(average, sum.a / SAMPLE_COUNT);
        }
    }
    return MakeSprite(name, width, height, std::move(pixels));
}

// Even-odd crossing test.
bool InsidePolygon(const std::vector<Vec2>& polygon, Vec2 point)
{
    bool inside = false;
    // j trails i and starts at the last corner, so the closing edge is tested too.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    {
        const Vec2 a = polygon[i];
        const Vec2 b = polygon[j];
        // The first test takes only edges that cross the point's height, so a horizontal edge
        // never reaches the division. A corner shared by two edges is not counted twice as the
        // outline passes through it.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

SpriteBorder SliceBorder(const RoundedRectStyle& style, float radius, float bevelWidth)
{
    const float edge = std::max({radius, style.OutlineWidth, style.Bevel > 0.0f ? bevelWidth : 0.0f});
    // Radius 12 with a 2 pixel outline and no bevel gives 13; a width of 20 then limits the left
    // and right borders to 9, leaving two columns to stretch.
    const int border = static_cast<int>(std::ceil(edge)) + 1;
    // At least one column and row stay in the middle to stretch.
    const int horizontal = std::min(border, (style.Width - 1) / 2);
    const int vertical = std::min(border, (style.Height - 1) / 2);
    return {horizontal, vertical, horizontal, vertical};
}

} // namespace

SpritePtr SpritePainter::RoundedRect(const RoundedRectStyle& style)
{
    const int width = std::max(style.Width, 1);
    const int height = std::max(style.Height, 1);
    const Vec2 halfSize = {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    // No more than half the shorter side: a 40 by 20 rectangle with radius 15 gets 10 and becomes
    // a pill.
    const float radius = std::clamp(style.Radius, 0.0f, std::min(halfSize.x, halfSize.y));
    const float bevelWidth = style.BevelWidth > 0.0f ? style.BevelWidth : std::max(radius * 0.5f, 1.0f);

    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int row = 0; row < height; ++row)
    {
        const float down = (static_cast<float>(row) + 0.5f) / static_cast<float>(height);
        const Color base = style.Gradient ? MixPremultiplied(style.Gradient->Top, style.Gradient->Bottom, down) : style.Fill;
        for (int column = 0; column < width; ++column)
        {
            const BoxDistance box = RoundedBox(PixelCentre(column, row, height) - halfSize, halfSize, radius);
            Color colour = base;
            // NormalY lightens the top edge, darkens the bottom and leaves straight sides alone.
            // With Bevel 0.2 and a width of 4, the amount is 0.2 at the edge and 0.1 at a depth of
            // 4 pixels.
            if (style.Bevel > 0.0f)
                colour = Shade(colour, style.Bevel * box.NormalY * Clamp01(box.Distance + bevelWidth + 0.5f));
            // Applied after the bevel so the outline is not shaded. For a width of 2 it is full up
            // to 1.5 pixels deep and gone at 2.5.
            if (style.OutlineWidth > 0.0f)
                colour = MixPremultiplied(colour, style.OutlineColor, Clamp01(box.Distance + style.OutlineWidth + 0.5f));
            // Coverage fades over one pixel: full at half a pixel inside the edge, half on it,
            // none at half a pixel outside.
            pixels[static_cast<std::size_t>(row * width + column)] = Pack(colour, Clamp01(0.5f - box.Distance));
        }
    }
    // SliceBorder reads the size from the style, and a negative one would give negative borders.
    RoundedRectStyle clamped = style;
    clamped.Width = width;
    clamped.Height = height;
    const SpriteBorder border = style.Sliceable ? SliceBorder(clamped, radius, bevelWidth) : SpriteBorder{};
    return MakeSprite(style.Name, width, height, std::move(pixels), border);
}

SpritePtr SpritePainter::Disc(int diameter, Color fill, Color outline, float outlineWidth)
{
    RoundedRectStyle style;
    style.Name = "Disc";
    style.Width = diameter;
    style.Height = diameter;
    // Half the side leaves no straight edges, so the rounded box becomes a circle.
    style.Radius = static_cast<float>(diameter) * 0.5f;
    style.Fill = fill;
    style.OutlineColor = outline;
    style.OutlineWidth = outlineWidth;
    style.Sliceable = false;
    return RoundedRect(style);
}

SpritePtr SpritePainter::Glow(const GlowStyle& style)
{
    const int size = std::max(style.Size, 1);
    const float half = static_cast<float>(size) * 0.5f;
    const Vec2 centre = {half, half};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int row = 0; row < size; ++row)
    {
        for (int column = 0; column < size; ++column)
        {
            const float distance = (PixelCentre(column, row, size) - centre).Length() / half;
            // Beyond the inscribed circle the base is 0, leaving plain Outer in the corners. The
            // exponent's floor matters there, since pow(0, 0) is 1 and would light them fully. A
            // Falloff of 2 gives 0.25 halfway out.
            const float light = std::pow(Clamp01(1.0f - distance), std::max(style.Falloff, 0.01f));
            pixels[static_cast<std::size_t>(row * size + column)] = Pack(MixPremultiplied(style.Outer, style.Inner, light), 1.0f);
        }
    }
    return MakeSprite(style.Name, size, size, std::move(pixels));
}

SpritePtr SpritePainter::Star(const StarStyle& style)
{
    const int size = std::max(style.Size, 1);
    const int points = std::max(style.Points, 2);
    const float half = static_cast<float>(size) * 0.5f;
    const float outer = std::max(half - 0.5f, 0.5f);
    const float inner = outer * std::clamp(style.InnerRatio, 0.05f, 1.0f);
    std::vector<Vec2> polygon;
    for (int i = 0; i < points * 2; ++i)
    {
        // Starts straight up and alternates tips with notches: five points make ten corners, 36
        // degrees apart.
        const float angle = PI * 0.5f + PI * static_cast<float>(i) / static_cast<float>(points);
        const float reach = i % 2 == 0 ? outer : inner;
        polygon.push_back({half + std::cos(angle) * reach, half + std::sin(angle) * reach});
    }
    const Color fill = style.Fill;
    // Capturing the polygon by reference relies on Supersample making all its calls before it
    // returns.
    return Supersample(style.Name, size, size, fill, [&polygon, fill](Vec2 point) -> std::optional<Color> {
        return InsidePolygon(polygon, point) ? std::optional<Color>(fill) : std::nullopt;
    });
}

SpritePtr SpritePainter::Gem(const GemStyle& style)
{
    constexpr float TABLE = 0.45f;
    const int width = std::max(style.Width, 1);
    const int height = std::max(style.Height, 1);
    const Vec2 half = {static_cast<float>(width) * 0.5f, static_cast<float>(height) * 0.5f};
    const Vec2 reach = {std::max(half.x - 0.5f, 0.5f), std::max(half.y - 0.5f, 0.5f)};
    const Color fill = style.Fill;
    const float contrast = style.FacetContrast;
    return Supersample(style.Name, width, height, fill, [=](Vec2 point) -> std::optional<Color> {
        const Vec2 offset = point - half;
        // Is 0 at the centre and 1 on the diamond's outline, so comparing with TABLE cuts out a
        // smaller diamond of the same proportions.
        const float diamond = std::abs(offset.x) / reach.x + std::abs(offset.y) / reach.y;
        if (diamond > 1.0f)
            return std::nullopt;
        if (diamond <= TABLE)
            return Shade(fill, contrast * 0.3f);
        const bool upper = offset.y >= 0.0f;
        const bool left = offset.x < 0.0f;
        // Light comes from the upper left. A FacetContrast of 0.25 moves that facet 0.25 towards
        // white, the lower left 0.1 towards black and the lower right 0.25 towards black.
        const float light = upper ? (left ? 1.0f : 0.4f) : (left ? -0.4f : -1.0f);
        return Shade(fill, contrast * light);
    });
}

} // namespace bw
