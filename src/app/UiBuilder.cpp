/*
 * Builds the common pieces of code-made screens: a stretched gradient background, tinted sliced
 * images and text. Sprites are painted on first request and kept in function-level statics, so
 * later calls share them while each call still adds its own component to the node.
 */
#include "app/UiBuilder.h"

#include "app/Palette.h"
#include "engine/Node.h"
#include "engine/SpritePainter.h"

#include <map>
#include <utility>

namespace bw::UiBuilder {

namespace {
constexpr int ROUNDED_SPRITE_SIZE = 96;
} // namespace

Node& Background(Node& parent)
{
    // Painted on the first call only. A narrow strip is enough because the colour changes only
    // from top to bottom, and stretching supplies the width.
    static const SpritePtr gradient = [] {
        RoundedRectStyle style;
        style.Name = "BackgroundGradient";
        style.Width = 8;
        style.Height = 256;
        style.Radius = 0.0f;
        style.Gradient = VerticalGradient{Palette::BACKGROUND_TOP, Palette::BACKGROUND_BOTTOM};
        style.Sliceable = false;
        return SpritePainter::RoundedRect(style);
    }();
    Node& background = parent.CreateChild("Background");
    background.Transform().Stretch();
    background.AddComponent<Image>().Picture = gradient;
    return background;
}

SpritePtr RoundedSprite(float radius, float bevel)
{
    // Shared per look: every screen asks for the same few.
    static std::map<std::pair<float, float>, SpritePtr> s_cache;
    // Indexing inserts an empty entry for a new pair, and the reference lets the painted sprite be
    // stored straight into it. Keys match on exact floats, so radii 24 and 24.5 give two sprites.
    SpritePtr& cached = s_cache[{radius, bevel}];
    if (!cached)
    {
        RoundedRectStyle style;
        style.Name = "Rounded";
        style.Width = ROUNDED_SPRITE_SIZE;
        style.Height = ROUNDED_SPRITE_SIZE;
        style.Radius = radius;
        style.Bevel = bevel;
        cached = SpritePainter::RoundedRect(style);
    }
    return cached;
}

Image& AddImage(Node& node, SpritePtr sprite, Color tint)
{
    auto& image = node.AddComponent<Image>();
    image.Picture = std::move(sprite);
    image.Type = ImageType::Sliced;
    image.Tint = tint;
    return image;
}

Text& AddText(Node& node, std::string value, float fontSize, Color color, bool bold)
{
    auto& text = node.AddComponent<Text>();
    text.Value = std::move(value);
    text.FontSize = fontSize;
    text.Tint = color;
    text.Bold = bold;
    return text;
}

} // namespace bw::UiBuilder
