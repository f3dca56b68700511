/*
 * Paints shapes in memory and checks single pixels, sizes and slicing borders instead of comparing
 * against stored images. Styles go into the painter, a sprite comes back, and a helper unpacks its
 * packed pixels into channels. The sample points are chosen by geometry, such as a corner outside
 * an arc or a row inside a bevel, so changing a size, radius or width in a test means working its
 * coordinates out again.
 */
#include "engine/SpritePainter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace bw {
namespace {

struct Rgba
{
    int r, g, b, a;
    // Runs from 0 to 765 and ignores alpha, so it compares only pixels of like opacity.
    int Brightness() const { return r + g + b; }
};

Rgba PixelAt(const Sprite& sprite, int column, int row)
{
    // Pixels lie row after row, with row 0 at the top. There is no range check here, so callers
    // must stay inside the sprite.
    const std::uint32_t packed = sprite.Pixels()[static_cast<std::size_t>(row * sprite.Width() + column)];
    // Red sits in the lowest byte and alpha in the highest: 0xFFF08030 gives r 0x30, g 0x80, b
    // 0xF0 and a 255. The last shift needs no mask, because the value is unsigned and 32 bits
    // wide.
    return {static_cast<int>(packed & 0xFFu), static_cast<int>((packed >> 8) & 0xFFu),
        static_cast<int>((packed >> 16) & 0xFFu), static_cast<int>(packed >> 24)};
}

RoundedRectStyle Block(int width, int height, float radius)
{
    RoundedRectStyle style;
    style.Width = width;
    style.Height = height;
    style.Radius = radius;
    style.Fill = Color::Hex(0x3080F0);
    return style;
}

TEST(SpritePainterTest, EveryShapeHasTheRequestedSize)
{
    struct Case
    {
        const char* Shape;
        std::function<SpritePtr()> Paint;
        int Width;
        int Height;
    };
    // The last case asks for 0 by -3 and must still give a sprite, with each side raised to one
    // pixel.
    const Case cases[] = {
        {"rounded rect", [] { return SpritePainter::RoundedRect(Block(40, 24, 6.0f)); }, 40, 24},
        {"disc", [] { return SpritePainter::Disc(33, Color::White()); }, 33, 33},
        {"glow", [] { return SpritePainter::Glow(GlowStyle{.Size = 50}); }, 50, 50},
        {"star", [] { return SpritePainter::Star(StarStyle{.Size = 32}); }, 32, 32},
        {"gem", [] { return SpritePainter::Gem(GemStyle{.Width = 30, .Height = 40}); }, 30, 40},
        {"degenerate", [] { return SpritePainter::RoundedRect(Block(0, -3, 5.0f)); }, 1, 1},
    };
    for (const Case& test : cases)
    {
        const SpritePtr sprite = test.Paint();
        // Ends the test on null, since the next lines read through the pointer.
        ASSERT_NE(sprite, nullptr) << test.Shape;
        EXPECT_EQ(sprite->Width(), test.Width) << test.Shape;
        EXPECT_EQ(sprite->Height(), test.Height) << test.Shape;
    }
}

TEST(SpritePainterTest, RoundedRectIsOpaqueInsideClearOutsideTheCornersAndSmoothOnTheArc)
{
    const RoundedRectStyle style = Block(40, 40, 10.0f);
    const SpritePtr sprite = SpritePainter::RoundedRect(style);

    const Rgba centre = PixelAt(*sprite, 20, 20);
    EXPECT_EQ(centre.a, 255);
    EXPECT_EQ(centre.r, 0x30);
    EXPECT_EQ(centre.g, 0x80);
    EXPECT_EQ(centre.b, 0xF0);
    EXPECT_EQ(PixelAt(*sprite, 20, 0).a, 255) << "straight edges reach the border";
    // With radius 10 the arc's centre is at (10, 10). The middle of the corner pixel, at (0.5,
    // 0.5), is about 13.4 away from it and so lies outside the shape.
    for (const auto& [column, row] : {std::pair{0, 0}, {39, 0}, {0, 39}, {39, 39}})
        EXPECT_EQ(PixelAt(*sprite, column, row).a, 0) << column << "," << row;

    // Counts the half-covered pixels in the 10 by 10 square that holds the upper-left arc. An arc
    // with hard steps would have only alpha 0 and 255 and leave the count at zero.
    int partial = 0;
    for (int row = 0; row < 10; ++row)
    {
        for (int column = 0; column < 10; ++column)
        {
            const int alpha = PixelAt(*sprite, column, row).a;
            partial += alpha > 0 && alpha < 255 ? 1 : 0;
        }
    }
    EXPECT_GT(partial, 0) << "the corner arc is anti-aliased";

    // Transparent pixels keep the fill colour so scaled edges do not darken.
    const Rgba outside = PixelAt(*sprite, 0, 0);
    EXPECT_EQ(outside.r, 0x30);
    EXPECT_EQ(outside.b, 0xF0);

    EXPECT_EQ(PixelAt(*SpritePainter::RoundedRect(Block(40, 40, 0.0f)), 0, 0).a, 255) << "no radius, square corners";
}

TEST(SpritePainterTest, SliceableRectsHaveABorderCoveringTheCornersAndAStretchableMiddle)
{
    // The radius of 9, the bevel of 12 and the outline of 2 all differ, so the border check shows
    // that the widest of them decides.
    RoundedRectStyle style = Block(48, 36, 9.0f);
    style.Bevel = 0.4f;
    style.BevelWidth = 12.0f;
    style.OutlineWidth = 2.0f;
    style.OutlineColor = Color::Black();
    const SpritePtr sprite = SpritePainter::RoundedRect(style);
    const SpriteBorder border = sprite->Border();
    for (const int side : {border.Left, border.Right, border.Top, border.Bottom})
        EXPECT_GE(side, 12) << "the bevel band, the widest feature, lies inside the border";
    // Without a middle the two loops below would run over nothing and pass, so these stop the test
    // first.
    ASSERT_LT(border.Left + border.Right, sprite->Width());
    ASSERT_LT(border.Top + border.Bottom, sprite->Height());

    // Stretching repeats the middle column and row, so they must not differ from their neighbours there.
    for (int row = 0; row < sprite->Height(); ++row)
        for (int column = border.Left; column < sprite->Width() - border.Right; ++column)
            ASSERT_EQ(sprite->Pixels()[static_cast<std::size_t>(row * sprite->Width() + column)],
                sprite->Pixels()[static_cast<std::size_t>(row * sprite->Width() + border.Left)])
                << column << "," << row;
    for (int row = border.Top; row < sprite->Height() - border.Bottom; ++row)
        for (int column = 0; column < sprite->Width(); ++column)
            ASSERT_EQ(sprite->Pixels()[static_cast<std::size_t>(row * sprite->Width() + column)],
                sprite->Pixels()[static_cast<std::size_t>(border.Top * sprite->Width() + column)])
                << column << "," << row;

    const SpriteBorder tiny = SpritePainter::RoundedRect(Block(3, 3, 10.0f))->Border();
    // The radius of 10 would ask for far more than a width of 3 allows, so the borders are cut to
    // 1 + 1, leaving 1 to stretch.
    EXPECT_EQ(tiny.Left + tiny.Right, 2) << "a tiny sprite keeps one middle pixel";

    style.Sliceable = false;
    EXPECT_TRUE(SpritePainter::RoundedRect(style)->Border().IsZero());
}

TEST(SpritePainterTest, BevelLightensTheTopAndDarkensTheBottom)
{
    RoundedRectStyle style = Block(40, 40, 8.0f);
    // A middle grey, with a brightness of 3 * 128 = 384, leaves room both ways: the top has to
    // exceed 484 and the bottom to stay under 284. A fill near white or black could not move that
    // far.
    style.Fill = Color::Hex(0x808080);
    style.Bevel = 0.5f;
    const SpritePtr bevelled = SpritePainter::RoundedRect(style);
    // Rows 1 and 38 mirror each other in a sprite 40 high, and column 20 is clear of the rounded
    // corners.
    const int top = PixelAt(*bevelled, 20, 1).Brightness();
    const int middle = PixelAt(*bevelled, 20, 20).Brightness();
    const int bottom = PixelAt(*bevelled, 20, 38).Brightness();
    EXPECT_GT(top, middle + 100);
    EXPECT_LT(bottom, middle - 100);
    EXPECT_EQ(PixelAt(*bevelled, 1, 20).Brightness(), middle) << "the sides stay as they are";

    style.Bevel = 0.0f;
    const SpritePtr flat = SpritePainter::RoundedRect(style);
    EXPECT_EQ(PixelAt(*flat, 20, 1).Brightness(), PixelAt(*flat, 20, 38).Brightness());
}

TEST(SpritePainterTest, OutlineAndGradientColourTheirParts)
{
    RoundedRectStyle style = Block(40, 40, 4.0f);
    style.Gradient = VerticalGradient{Color::Hex(0xFF0000), Color::Hex(0x0000FF)};
    style.OutlineColor = Color::Hex(0x00FF00);
    style.OutlineWidth = 3.0f;
    const SpritePtr sprite = SpritePainter::RoundedRect(style);

    const Rgba edge = PixelAt(*sprite, 0, 20);
    EXPECT_EQ(edge.g, 255);
    EXPECT_EQ(edge.a, 255);
    // Rows 5 and 34 lie beyond the outline's three pixels at the top and bottom, so they show the
    // gradient alone. It runs from red to blue without any green, so green found here could only
    // come from the outline.
    const Rgba upper = PixelAt(*sprite, 20, 5);
    const Rgba lower = PixelAt(*sprite, 20, 34);
    EXPECT_GT(upper.r, upper.b);
    EXPECT_GT(lower.b, lower.r);
    EXPECT_EQ(upper.g, 0) << "inside the outline";
}

TEST(SpritePainterTest, RoundShapesAreOpaqueAtTheCentreAndClearAtTheCorners)
{
    const SpritePtr disc = SpritePainter::Disc(32, Color::White());
    const SpritePtr star = SpritePainter::Star(StarStyle{.Size = 64});
    const SpritePtr gem = SpritePainter::Gem(GemStyle{.Width = 64, .Height = 64, .Fill = Color::Hex(0x808080)});
    for (const SpritePtr& sprite : {disc, star, gem})
    {
        // Serves for rows as well as columns, because all three shapes here are square.
        const int last = sprite->Width() - 1;
        EXPECT_EQ(PixelAt(*sprite, last / 2, last / 2).a, 255) << sprite->Name();
        for (const auto& [column, row] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
            EXPECT_EQ(PixelAt(*sprite, column, row).a, 0) << sprite->Name() << " " << column << "," << row;
    }
    EXPECT_TRUE(disc->Border().IsZero());

    EXPECT_EQ(PixelAt(*star, 32, 3).a, 255) << "the star points up";
    EXPECT_EQ(PixelAt(*star, 32, 60).a, 0) << "between the two lower points";

    // The two points lie almost opposite each other through the centre of the gem, so they fall on
    // facets that face different ways. The grey fill is the same for both, and the difference
    // comes from the shading.
    EXPECT_GT(PixelAt(*gem, 16, 28).Brightness(), PixelAt(*gem, 47, 36).Brightness())
        << "upper-left facet catches the light";
}

TEST(SpritePainterTest, GlowFadesOutFromTheCentreWithoutDarkening)
{
    const SpritePtr glow = SpritePainter::Glow(GlowStyle{.Size = 40, .Inner = Color::Hex(0xFFD040)});
    // One above the highest alpha, so the first pixel passes whatever it holds.
    int previous = 256;
    // Walks from the centre to the right edge along the middle row. Equal neighbours are allowed,
    // but alpha may never rise again on the way out.
    for (int column = 20; column < 40; ++column)
    {
        const Rgba pixel = PixelAt(*glow, column, 20);
        EXPECT_LE(pixel.a, previous) << column;
        EXPECT_EQ(pixel.r, 0xFF) << "the colour stays, only the alpha fades";
        previous = pixel.a;
    }
    EXPECT_GT(PixelAt(*glow, 20, 20).a, 230);
    EXPECT_EQ(PixelAt(*glow, 0, 0).a, 0);
}

} // namespace
} // namespace bw
