/*
 * Composes the crown and the gear from tinted child images whose sizes and positions are fractions
 * of the icon's side, so the same numbers serve any size. Later shapes cover earlier ones, which
 * makes the order of the AddShape calls part of the drawing.
 */
#include "modes/classic/ClassicIcons.h"

#include "app/UiBuilder.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"

#include <string>

namespace bw::ClassicIcons {

namespace {

constexpr int GEAR_TEETH = 8;

const SpritePtr& DiscPicture()
{
    static const SpritePtr disc = SpritePainter::Disc(128, Color::White());
    return disc;
}

// A part of an icon, placed by fractions of the icon's side from its centre.
Image& AddShape(Node& icon, const char* name, SpritePtr picture, Vec2 size, Vec2 position, float side, Color color)
{
    Node& shape = icon.CreateChild(name);
    // With a side of 100, size {0.9, 0.3} at {0, -0.14} becomes 90 by 30, 14 below the centre.
    shape.Transform().Place(Vec2::Half(), size * side, position * side);
    Image& image = UiBuilder::AddImage(shape, std::move(picture), color);
    image.RaycastTarget = false;
    return image;
}

Node& MakeIcon(Node& parent, const char* name, float side)
{
    Node& icon = parent.CreateChild(name);
    icon.Transform().Place(Vec2::Half(), {side, side});
    return icon;
}

} // namespace

Node& Crown(Node& parent, float side, Color color)
{
    Node& icon = MakeIcon(parent, "Crown", side);
    // Three spikes standing on a band: squares turned on their corners, their lower halves inside the body.
    struct Spike
    {
        float X;
        float Size;
    };
    for (const Spike spike : {Spike{-0.34f, 0.36f}, Spike{0.34f, 0.36f}, Spike{0.0f, 0.44f}})
    {
        Image& image = AddShape(icon, "Spike", UiBuilder::RoundedSprite(6.0f), {spike.Size, spike.Size},
            {spike.X, 0.02f}, side, color);
        // On its corner, a square of 0.36 reaches about 0.25 above its centre, so the side tips
        // end near 0.27 and the middle one near 0.33, just under the jewels' centres.
        image.Transform().SetLocalRotation(45.0f);
    }
    AddShape(icon, "Body", UiBuilder::RoundedSprite(4.0f), {0.9f, 0.3f}, {0.0f, -0.14f}, side, color);
    AddShape(icon, "Band", UiBuilder::RoundedSprite(8.0f), {0.96f, 0.16f}, {0.0f, -0.34f}, side, color);
    for (const float x : {-0.34f, 0.0f, 0.34f})
        AddShape(icon, "Jewel", DiscPicture(), {0.14f, 0.14f}, {x, x == 0.0f ? 0.36f : 0.3f}, side, color);
    return icon;
}

Node& Gear(Node& parent, float side, Color color, Color holeColor)
{
    Node& icon = MakeIcon(parent, "Gear", side);
    for (int i = 0; i < GEAR_TEETH; ++i)
    {
        const float angle = 360.0f / GEAR_TEETH * static_cast<float>(i);
        const float radians = angle * DEG_TO_RAD;
        // Sine for x and cosine for y count the angle clockwise from the top: tooth 2, at 90
        // degrees, sits at {0.38, 0}. The negative rotation below turns it to point outward.
        const Vec2 position = Vec2{std::sin(radians), std::cos(radians)} * 0.38f;
        Image& tooth = AddShape(icon, "Tooth", UiBuilder::RoundedSprite(10.0f), {0.2f, 0.26f}, position, side, color);
        tooth.Transform().SetLocalRotation(-angle);
    }
    // Added after the teeth to hide their inner halves, as its radius of 0.38 ends at their
    // centres.
    AddShape(icon, "Body", DiscPicture(), {0.76f, 0.76f}, {}, side, color);
    AddShape(icon, "Hole", DiscPicture(), {0.32f, 0.32f}, {}, side, holeColor);
    return icon;
}

} // namespace bw::ClassicIcons
