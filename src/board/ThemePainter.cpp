/*
 * Turns a theme recipe into a square picture by arithmetic alone. Reading a recipe checks its
 * names and size; Paint then looks it up in a shared map and, on a miss, PaintNew picks the
 * painter for its shape from SHAPES and runs it on a fresh Canvas. A painter builds Shapes, which
 * are distance functions in units of the picture's width, and fills them from back to front;
 * Canvas samples them at pixel centres and ToSprite packs the result. The overlays and the shadow
 * need no recipe and are painted on first use.
 */
#include "board/ThemePainter.h"

#include "services/ConfigJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bw {

namespace {

// Geometry in units of the picture's width, y growing downwards, taken from the reference screen's 112-unit cell.
constexpr float CORNER = 0.14f;
// Neighbouring tiles keep this much of the board between them, so every cell reads as its own.
constexpr float TILE_GAP = 0.035f;
// The y of the face's lower edge, not its extent: the tile ends at 0.965, so a rim 0.085 high
// stays visible below the face.
constexpr float FACE_HEIGHT = 0.88f;
constexpr Vec2 BAND_POSITION = {0.12f, 0.072f};
constexpr Vec2 BAND_SIZE = {0.76f, 0.108f};
constexpr Vec2 MARK_CENTRE = {0.5f, 0.524f};
// The space left free around a gem, coin or star: wide enough to show the plate when there is one,
// narrow when the picture stands bare.
constexpr float PLATE_MARGIN = 0.13f;
constexpr float BARE_MARGIN = 0.04f;

constexpr float RIM_DARKENING = 0.75f;
constexpr float BAND_LIGHTENING = 0.33f;
constexpr float BAND_OPACITY = 0.9f;
constexpr float MARK_OPACITY = 0.18f;
// In pixels, unlike the geometry above, because Fill takes its softness in pixels.
constexpr float SHADOW_SOFTNESS = 10.0f;

// A shape in picture units: its signed distance (negative inside) and the box outside which it has no pixels.
struct Shape
{
    // An empty function stands for no shape at all; test the Shape as a bool before filling with
    // it, since calling an empty std::function throws.
    std::function<float(Vec2)> distance;
    Vec2 min;
    Vec2 max;

    explicit operator bool() const { return static_cast<bool>(distance); }
};

float Dot(Vec2 a, Vec2 b)
{
    return a.x * b.x + a.y * b.y;
}

Color Darker(const Color& colour, float factor = RIM_DARKENING)
{
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

Color Lighter(const Color& colour, float amount = BAND_LIGHTENING)
{
    // White takes the colour's own alpha first, so the mix brightens without changing the opacity.
    return Lerp(colour, Color::White().WithAlpha(colour.a), amount);
}

const Color MARK_COLOUR = Color::Black().WithAlpha(MARK_OPACITY);

Shape Box(Vec2 position, Vec2 size, float radius)
{
    const Vec2 half = size * 0.5f;
    const Vec2 centre = position + half;
    const auto distance = [centre, half, radius](Vec2 point) {
        // Distances are taken to the box shrunk by the radius, which is then subtracted to round
        // the corners. With half 0.5 and radius 0.1, the centre gives -0.4 - 0.1 = -0.5, and the
        // square corner gives 0.141 - 0.1 = 0.041, just outside. The radius must not exceed either
        // half side.
        const float qx = std::abs(point.x - centre.x) - (half.x - radius);
        const float qy = std::abs(point.y - centre.y) - (half.y - radius);
        const float outside = Vec2(std::max(qx, 0.0f), std::max(qy, 0.0f)).Length();
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
    return {distance, position, position + size};
}

Shape CentredBox(Vec2 centre, Vec2 half, float radius)
{
    return Box(centre - half, half * 2.0f, radius);
}

Shape Circle(Vec2 centre, float radius)
{
    const auto distance = [centre, radius](Vec2 point) { return (point - centre).Length() - radius; };
    return {distance, centre - Vec2(radius, radius), centre + Vec2(radius, radius)};
}

Shape Outline(Shape shape, float halfWidth)
{
    const Vec2 reach = {halfWidth, halfWidth};
    // The absolute value turns the edge into the middle of a band: a circle of radius 0.11 with
    // halfWidth 0.033 covers radii from 0.077 to 0.143.
    const auto distance = [inner = std::move(shape.distance), halfWidth](Vec2 point) { return std::abs(inner(point)) - halfWidth; };
    return {distance, shape.min - reach, shape.max + reach};
}

Shape Union(Shape first, Shape second)
{
    const Vec2 min = {std::min(first.min.x, second.min.x), std::min(first.min.y, second.min.y)};
    const Vec2 max = {std::max(first.max.x, second.max.x), std::max(first.max.y, second.max.y)};
    const auto distance = [a = std::move(first.distance), b = std::move(second.distance)](Vec2 point) {
        // A point is inside the union when it is inside either part, so the smaller signed
        // distance decides.
        return std::min(a(point), b(point));
    };
    return {distance, min, max};
}

float SegmentDistance(Vec2 point, Vec2 from, Vec2 to)
{
    const Vec2 along = to - from;
    // t is the place of the nearest point along the segment, held to 0..1 so that points past an
    // end measure to that end. The two ends must differ, or this divides zero by zero.
    const float t = std::clamp(Dot(point - from, along) / Dot(along, along), 0.0f, 1.0f);
    return (point - (from + along * t)).Length();
}

Shape Polygon(std::vector<Vec2> corners)
{
    // At least one corner is required, as front() has no meaning on an empty list.
    Vec2 min = corners.front();
    Vec2 max = corners.front();
    for (const Vec2& corner : corners)
    {
        min = {std::min(min.x, corner.x), std::min(min.y, corner.y)};
        max = {std::max(max.x, corner.x), std::max(max.y, corner.y)};
    }
    // The bounds are taken before this line because it moves the corners into the closure.
    const auto distance = [corners = std::move(corners)](Vec2 point) {
        float nearest = std::numeric_limits<float>::max();
        bool inside = false;
        // j trails i by one and starts at the last corner, so the closing edge is included.
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++)
        {
            const Vec2 a = corners[i];
            const Vec2 b = corners[j];
            nearest = std::min(nearest, SegmentDistance(point, a, b));
            // Even-odd test: each edge crossed by a ray going right from the point flips inside,
            // which also handles the notches of a star. Comparing both ends with the same strict
            // sign counts a shared corner once, and skips level edges before the division by b.y -
            // a.y.
            if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside ? -nearest : nearest;
    };
    return {distance, min, max};
}

// Points up.
Shape StarShape(Vec2 centre, float outer, float innerRatio, int points = 5)
{
    std::vector<Vec2> corners;
    for (int i = 0; i < points * 2; ++i)
    {
        // Starts at -90 degrees, which is up because y grows downwards, and steps half a point at
        // a time: five points give ten corners 36 degrees apart, outer and inner in turn.
        const float angle = -PI * 0.5f + PI * static_cast<float>(i) / static_cast<float>(points);
        const float reach = i % 2 == 0 ? outer : outer * innerRatio;
        corners.push_back({centre.x + std::cos(angle) * reach, centre.y + std::sin(angle) * reach});
    }
    return Polygon(std::move(corners));
}

// Layers painted in order, each anti-aliased over the ones below, kept premultiplied until the end.
class Canvas
{
public:
    explicit Canvas(int size)
        : m_size(size), m_pixels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size), Color::Clear())
    {
    }

    // softness is the width in pixels over which the edge fades.
    void Fill(const Shape& shape, const Color& colour, float softness = 1.0f)
    {
        const float size = static_cast<float>(m_size);
        // The fade runs half of softness beyond the edge, so widening the box by the whole of it
        // loses no pixel.
        const float reach = softness / size;
        const auto [firstColumn, lastColumn] = PixelSpan(shape.min.x - reach, shape.max.x + reach);
        const auto [firstRow, lastRow] = PixelSpan(shape.min.y - reach, shape.max.y + reach);
        for (int row = firstRow; row < lastRow; ++row)
        {
            for (int column = firstColumn; column < lastColumn; ++column)
            {
                // Sampled at the pixel's centre, hence the half.
                const Vec2 point = {(static_cast<float>(column) + 0.5f) / size, (static_cast<float>(row) + 0.5f) / size};
                // Coverage is 0.5 on the edge and changes linearly across softness pixels. With
                // softness 10, a pixel 5 inside is fully covered and one 5 outside gets nothing.
                const float coverage = Clamp01(0.5f - shape.distance(point) * size / softness);
                if (coverage > 0.0f)
                    Blend(m_pixels[static_cast<std::size_t>(row * m_size + column)], colour, colour.a * coverage);
            }
        }
    }

    // Fully transparent pixels take the fringe colour, so scaled edges do not darken.
    SpritePtr ToSprite(std::string name, const Color& fringe) const
    {
        std::vector<std::uint32_t> packed(m_pixels.size());
        std::transform(m_pixels.begin(), m_pixels.end(), packed.begin(), [&fringe](const Color& pixel) {
            // This also keeps the division below away from a zero alpha.
            if (pixel.a <= 0.0f)
                return Pack(fringe.WithAlpha(0.0f));
            // Undoes the premultiplication, as the sprite is given plain colours: a stored (0.5,
            // 0.5, 0.5, 0.5) becomes white at half opacity.
            return Pack({pixel.r / pixel.a, pixel.g / pixel.a, pixel.b / pixel.a, pixel.a});
        });
        return std::make_shared<const Sprite>(std::move(name), m_size, m_size, std::move(packed));
    }

private:
    // The pixels from the one holding from to the one holding to, as [first, end).
    std::pair<int, int> PixelSpan(float from, float to) const
    {
        const float size = static_cast<float>(m_size);
        // Clamping cuts off whatever lies beyond the picture and keeps Fill's index within
        // m_pixels. At 128 pixels, from 0.035 and to 0.965 give [4, 125).
        const int first = std::clamp(static_cast<int>(std::floor(from * size)), 0, m_size);
        const int end = std::clamp(static_cast<int>(std::ceil(to * size)) + 1, 0, m_size);
        return {first, end};
    }

    static void Blend(Color& pixel, const Color& colour, float alpha)
    {
        const float keep = 1.0f - alpha;
        // The incoming colour is plain and gets multiplied by alpha here; the stored pixel already
        // is, so it is only scaled by what shows through.
        pixel = {colour.r * alpha + pixel.r * keep, colour.g * alpha + pixel.g * keep, colour.b * alpha + pixel.b * keep,
            alpha + pixel.a * keep};
    }

    static std::uint32_t Byte(float channel) { return static_cast<std::uint32_t>(std::lround(Clamp01(channel) * 255.0f)); }

    static std::uint32_t Pack(const Color& colour)
    {
        // Red goes in the lowest byte and alpha in the highest, so opaque red packs to 0xFF0000FF.
        return Byte(colour.r) | (Byte(colour.g) << 8) | (Byte(colour.b) << 16) | (Byte(colour.a) << 24);
    }

    // Width and height alike; m_pixels holds the rows one after another from the top.
    int m_size;
    std::vector<Color> m_pixels;
};

Shape MarkShape(ThemeMark mark)
{
    const Vec2 c = MARK_CENTRE;
    switch (mark)
    {
    case ThemeMark::Triangle:
        return Polygon({{c.x, c.y - 0.132f}, {c.x + 0.132f, c.y + 0.11f}, {c.x - 0.132f, c.y + 0.11f}});
    case ThemeMark::Circle:
        return Outline(Circle(c, 0.11f), 0.033f);
    case ThemeMark::Diamond:
        return Polygon({{c.x, c.y - 0.143f}, {c.x + 0.143f, c.y}, {c.x, c.y + 0.143f}, {c.x - 0.143f, c.y}});
    case ThemeMark::Square:
        return CentredBox(c, {0.11f, 0.11f}, 0.033f);
    case ThemeMark::Plus:
        // The bars are joined into one shape because the mark colour is translucent: filled
        // separately, they would darken the square where they cross.
        return Union(CentredBox(c, {0.143f, 0.039f}, 0.0f), CentredBox(c, {0.039f, 0.143f}, 0.0f));
    case ThemeMark::Minus:
        // A radius equal to the half height gives the bar fully round ends.
        return CentredBox(c, {0.154f, 0.044f}, 0.044f);
    case ThemeMark::Star:
        return StarShape({c.x, c.y + 0.012f}, 0.165f, 0.45f);
    case ThemeMark::None:
        break;
    }
    // None, or a number that names no mark, yields the empty Shape that PaintBlock tests for.
    return {};
}

Shape WholeTile()
{
    return Box({TILE_GAP, TILE_GAP}, {1.0f - 2.0f * TILE_GAP, 1.0f - 2.0f * TILE_GAP}, CORNER);
}

// The lower rim, the face above it and the light band along its top.
void PaintBevelledTile(Canvas& canvas, const Color& colour)
{
    // The whole tile goes down in the dark colour first; the shorter face then covers all but its
    // lower strip, which becomes the rim.
    canvas.Fill(WholeTile(), Darker(colour));
    canvas.Fill(Box({TILE_GAP, TILE_GAP}, {1.0f - 2.0f * TILE_GAP, FACE_HEIGHT - TILE_GAP}, CORNER), colour);
    canvas.Fill(Box(BAND_POSITION, BAND_SIZE, BAND_SIZE.y * 0.5f), Lighter(colour).WithAlpha(colour.a * BAND_OPACITY));
}

void PaintPlate(Canvas& canvas, const ThemeSpriteRecipe& recipe)
{
    if (recipe.plate)
        canvas.Fill(WholeTile(), *recipe.plate);
}

float ContentMargin(const ThemeSpriteRecipe& recipe)
{
    return recipe.plate ? PLATE_MARGIN : BARE_MARGIN;
}

void PaintCell(Canvas& canvas, const ThemeSpriteRecipe& recipe)
{
    canvas.Fill(WholeTile(), recipe.color);
}

void PaintBlock(Canvas& canvas, const ThemeSpriteRecipe& recipe)
{
    PaintBevelledTile(canvas, recipe.color);
    if (const Shape mark = MarkShape(recipe.mark))
        canvas.Fill(mark, MARK_COLOUR);
}

// A cut diamond: four facets around the centre, lit from the top right, with a glint.
void PaintGem(Canvas& canvas, const ThemeSpriteRecipe& recipe)
{
    PaintPlate(canvas, recipe);
    const float margin = ContentMargin(recipe);
    const float span = 1.0f - 2.0f * margin;
    // Maps the gem's own 0..1 square into the space inside the margin. On a plate the span is
    // 0.74, so at(0.5, 0) lands on (0.5, 0.13).
    const auto at = [margin, span](float x, float y) { return Vec2(margin + x * span, margin + y * span); };
    const Vec2 top = at(0.5f, 0.0f);
    const Vec2 right = at(1.0f, 0.4f);
    const Vec2 bottom = at(0.5f, 1.0f);
    const Vec2 left = at(0.0f, 0.4f);
    const Vec2 centre = at(0.5f, 0.475f);
    const Color& colour = recipe.color;
    // The full outline comes first. It supplies the lower right facet, which gets no fill of its
    // own, and keeps the plate from showing through the soft seams between the other facets.
    canvas.Fill(Polygon({top, right, bottom, left}), colour);
    canvas.Fill(Polygon({top, left, centre}), Lighter(colour, 0.12f));
    canvas.Fill(Polygon({top, right, centre}), Lighter(colour));
    canvas.Fill(Polygon({left, centre, bottom}), Darker(colour));
    canvas.Fill(StarShape(at(0.33f, 0.3f), 0.09f * span, 0.3f, 4), Color::White().WithAlpha(0.8f));
}

void PaintCoin(Canvas& canvas, const ThemeSpriteRecipe& recipe)
{
    PaintPlate(canvas, recipe);
    const float radius = 0.5f - ContentMargin(recipe);
    // The face sits slightly above the middle, so the dark disc under it shows 0.16 of the radius
    // below but only 0.04 above.
    const Vec2 face = {0.5f, 0.5f - radius * 0.06f};
    canvas.Fill(Circle({0.5f, 0.5f}, radius), Darker(recipe.color));
    canvas.Fill(Circle(face, radius * 0.9f), recipe.color);
    canvas.Fill(Outline(Circle(face, radius * 0.66f), radius * 0.05f), MARK_COLOUR);
    canvas.Fill(StarShape(face, radius * 0.38f, 0.45f), MARK_COLOUR);
}

void PaintStar(Canvas& canvas, const ThemeSpriteRecipe& recipe)
{
    PaintPlate(canvas, recipe);
    const float margin = ContentMargin(recipe);
    const float outer = 0.5f - margin;
    // A five-pointed star reaches the full outer radius above its centre but only about 0.81 of it
    // below, so a centre under the middle balances the picture.
    const Vec2 centre = {0.5f, 0.53f};
    // Three stars make the relief: a dark one shifted down as the rim, the face, and a small light
    // one shifted up.
    canvas.Fill(StarShape({centre.x, centre.y + outer * 0.08f}, outer, 0.5f), Darker(recipe.color));
    canvas.Fill(StarShape(centre, outer, 0.5f), recipe.color);
    canvas.Fill(StarShape({centre.x, centre.y - outer * 0.05f}, outer * 0.42f, 0.5f), Lighter(recipe.color));
}

void PaintPicture(Canvas& canvas, const ThemeSpriteRecipe& recipe)
{
    PaintBevelledTile(canvas, recipe.color);
    const Color ink = Color::White().WithAlpha(0.85f);
    // Frame, hills and sun are spaced so that they do not overlap, which keeps the translucent ink
    // even.
    canvas.Fill(Outline(CentredBox({0.5f, 0.44f}, {0.32f, 0.28f}, 0.05f), 0.025f), ink);
    canvas.Fill(Polygon({{0.24f, 0.66f}, {0.4f, 0.42f}, {0.52f, 0.56f}, {0.62f, 0.46f}, {0.76f, 0.66f}}), ink);
    canvas.Fill(Circle({0.64f, 0.3f}, 0.055f), ink);
}

using Painter = void (*)(Canvas&, const ThemeSpriteRecipe&);

struct ShapeEntry
{
    ThemeShape shape;
    std::string_view name;
    Painter paint;
};

// The names serve both as the spelling in theme data and as part of the sprite name. A new
// ThemeShape needs a row here to be readable; the first row is the fallback of EntryOf.
constexpr std::array<ShapeEntry, 6> SHAPES = {{
    {ThemeShape::Cell, "cell", PaintCell},
    {ThemeShape::Block, "block", PaintBlock},
    {ThemeShape::Gem, "gem", PaintGem},
    {ThemeShape::Coin, "coin", PaintCoin},
    {ThemeShape::Star, "star", PaintStar},
    {ThemeShape::Picture, "picture", PaintPicture},
}};

// The first row is the fallback of MarkName, so None must stay in front.
constexpr std::array<std::pair<ThemeMark, std::string_view>, 8> MARKS = {{
    {ThemeMark::None, "none"},
    {ThemeMark::Triangle, "triangle"},
    {ThemeMark::Circle, "circle"},
    {ThemeMark::Diamond, "diamond"},
    {ThemeMark::Square, "square"},
    {ThemeMark::Plus, "plus"},
    {ThemeMark::Minus, "minus"},
    {ThemeMark::Star, "star"},
}};

const ShapeEntry& EntryOf(ThemeShape shape)
{
    const auto found = std::find_if(SHAPES.begin(), SHAPES.end(), [shape](const ShapeEntry& entry) { return entry.shape == shape; });
    // Only a number that names no shape, cast in code, gets here without a match; it is painted as
    // a cell.
    return found != SHAPES.end() ? *found : SHAPES[0];
}

std::string_view MarkName(ThemeMark mark)
{
    const auto found = std::find_if(MARKS.begin(), MARKS.end(), [mark](const auto& entry) { return entry.first == mark; });
    return found != MARKS.end() ? found->second : MARKS[0].second;
}

ThemeShape ReadShape(const nlohmann::json& json)
{
    // A value that is not a string makes get throw, so it fails the reading just as an unknown
    // name does.
    const auto name = json.get<std::string>();
    const auto found = std::find_if(SHAPES.begin(), SHAPES.end(), [&name](const ShapeEntry& entry) { return entry.name == name; });
    if (found == SHAPES.end())
        throw std::invalid_argument(fmt::format("unknown shape \"{0}\"", name));
    return found->shape;
}

ThemeMark ReadMark(const nlohmann::json& json)
{
    const auto name = json.get<std::string>();
    const auto found = std::find_if(MARKS.begin(), MARKS.end(), [&name](const auto& entry) { return entry.second == name; });
    if (found == MARKS.end())
        throw std::invalid_argument(fmt::format("unknown mark \"{0}\"", name));
    return found->first;
}

int ReadSize(const nlohmann::json& json)
{
    const int size = ReadValue<int>(json);
    // Both limits are allowed.
    if (size < ThemePainter::MIN_SIZE || size > ThemePainter::MAX_SIZE)
        throw std::out_of_range(fmt::format("{0} is outside [{1}, {2}]", size, ThemePainter::MIN_SIZE, ThemePainter::MAX_SIZE));
    return size;
}

std::string RecipeKey(const ThemeSpriteRecipe& recipe)
{
    // Floats are written in the shortest form that reads back the same, so different colours never
    // share a key. An opaque red block with a triangle at 128 pixels and no plate gives
    // "1|1|128|1,0,0,1|-".
    const auto colour = [](const Color& c) { return fmt::format("{0},{1},{2},{3}", c.r, c.g, c.b, c.a); };
    return fmt::format("{0}|{1}|{2}|{3}|{4}", static_cast<int>(recipe.shape), static_cast<int>(recipe.mark), recipe.size,
        colour(recipe.color), recipe.plate ? colour(*recipe.plate) : std::string("-"));
}

SpritePtr PaintOverlay(const char* name, float fillOpacity, float outlineOpacity)
{
    Canvas canvas(ThemePainter::OVERLAY_SIZE);
    canvas.Fill(WholeTile(), Color::White().WithAlpha(fillOpacity));
    // The ring runs from 0.4507 to 0.4953 from the centre along the axes, so it frames the tile's
    // edge at 0.465 and still fits in the picture.
    canvas.Fill(Outline(CentredBox({0.5f, 0.5f}, {0.473f, 0.473f}, 0.125f), 0.0223f), Color::White().WithAlpha(outlineOpacity));
    return canvas.ToSprite(name, Color::White());
}

} // namespace

void from_json(const nlohmann::json& json, ThemeSpriteRecipe& recipe)
{
    ReadFieldWith(json, "shape", recipe.shape, ReadShape);
    ReadField(json, "color", recipe.color);
    ReadFieldWith(json, "mark", recipe.mark, ReadMark);
    // The reader wraps the colour in an optional to match the type of plate.
    ReadFieldWith(json, "plate", recipe.plate, [](const nlohmann::json& plate) { return std::optional(ReadValue<Color>(plate)); });
    ReadFieldWith(json, "size", recipe.size, ReadSize);
}

SpritePtr ThemePainter::Paint(const ThemeSpriteRecipe& recipe)
{
    // Every reading of the theme asks for the same few pictures; each is painted once per process.
    static std::mutex mutex;
    // Entries are not removed, so the map keeps its pictures alive until the process ends.
    static std::map<std::string, SpritePtr> painted;
    const std::string key = RecipeKey(recipe);
    // Held while painting too, so two threads asking for the same new recipe cannot both paint it.
    const std::lock_guard lock(mutex);
    // A miss inserts a null pointer. If painting throws, that null stays and the next call tries
    // again.
    SpritePtr& sprite = painted[key];
    if (!sprite)
        sprite = PaintNew(recipe);
    return sprite;
}

SpritePtr ThemePainter::PaintNew(const ThemeSpriteRecipe& recipe)
{
    const ShapeEntry& entry = EntryOf(recipe.shape);
    // A recipe filled in by code has not passed ReadSize, so the size is limited again here.
    Canvas canvas(std::clamp(recipe.size, MIN_SIZE, MAX_SIZE));
    entry.paint(canvas, recipe);
    // Only blocks draw a mark, so only their names carry one: a block without a mark is
    // "Theme/block/none", a gem just "Theme/gem".
    const std::string_view mark = recipe.shape == ThemeShape::Block ? MarkName(recipe.mark) : std::string_view();
    const std::string name = mark.empty() ? fmt::format("Theme/{0}", entry.name) : fmt::format("Theme/{0}/{1}", entry.name, mark);
    // The outermost colour is the plate's when there is one, so that is what the transparent
    // pixels should blend with.
    return canvas.ToSprite(name, recipe.plate.value_or(recipe.color));
}

SpritePtr ThemePainter::HoverOutline()
{
    // A local static is initialised once, at the first call, even with several threads calling.
    // Zero fill opacity leaves the inside clear, so only the ring shows.
    static const SpritePtr outline = PaintOverlay("Theme/HoverOutline", 0.0f, 1.0f);
    return outline;
}

SpritePtr ThemePainter::ItemPreview()
{
    static const SpritePtr preview = PaintOverlay("Theme/ItemPreview", 0.2f, 0.6f);
    return preview;
}

SpritePtr ThemePainter::BlastPreview()
{
    static const SpritePtr blast = PaintOverlay("Theme/BlastPreview", 0.45f, 0.9f);
    return blast;
}

SpritePtr ThemePainter::Shadow()
{
    static const SpritePtr shadow = [] {
        Canvas canvas(OVERLAY_SIZE);
        // The fade reaches 5 pixels, or 0.039, past the box's half side of 0.44, so the shadow
        // ends at 0.479, before the picture's border.
        canvas.Fill(CentredBox({0.5f, 0.5f}, {0.44f, 0.44f}, 0.16f), Color::White(), SHADOW_SOFTNESS);
        return canvas.ToSprite("Theme/Shadow", Color::White());
    }();
    return shadow;
}

} // namespace bw
