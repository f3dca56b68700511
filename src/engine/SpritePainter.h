#pragma once

#include "engine/Math.h"
#include "engine/Sprite.h"

#include <optional>
#include <string>

namespace bw {

struct VerticalGradient
{
    Color Top = Color::White();
    Color Bottom = Color::White();
};

struct RoundedRectStyle
{
    std::string Name = "RoundedRect";
    int Width = 64;
    int Height = 64;
    float Radius = 12.0f;
    Color Fill = Color::White();
    // Replaces Fill when set.
    std::optional<VerticalGradient> Gradient;
    // 0 to 1: how far the top band is lightened towards white and the bottom band darkened towards black.
    float Bevel = 0.0f;
    // Thickness of the bevel band in pixels; 0 takes half the radius.
    float BevelWidth = 0.0f;
    Color OutlineColor = Color::Clear();
    float OutlineWidth = 0.0f;
    // Sets a nine-slice border that covers the corners, bevel and outline, so the shape stretches cleanly.
    bool Sliceable = true;
};

struct GlowStyle
{
    std::string Name = "Glow";
    int Size = 64;
    Color Inner = Color::White();
    // Colour at the rim; its alpha is usually 0.
    Color Outer = Color::Clear();
    // Higher values pull the light towards the centre.
    float Falloff = 2.0f;
};

struct StarStyle
{
    std::string Name = "Star";
    int Size = 64;
    Color Fill = Color::White();
    int Points = 5;
    // Radius of the inner corners relative to the tips.
    float InnerRatio = 0.45f;
};

struct GemStyle
{
    std::string Name = "Gem";
    int Width = 64;
    int Height = 64;
    Color Fill = Color::White();
    // How much lighter the upper facets and darker the lower facets are, 0 to 1.
    float FacetContrast = 0.3f;
};

// Paints procedural sprites on the CPU: anti-aliased shapes with straight alpha. Fully transparent pixels keep
// the colour of the shape next to them, so filtered edges do not darken when the sprite is scaled.
class SpritePainter
{
public:
    static SpritePtr RoundedRect(const RoundedRectStyle& style);
    static SpritePtr Disc(int diameter, Color fill, Color outline = Color::Clear(), float outlineWidth = 0.0f);
    // A radial gradient from Inner at the centre to Outer at the edge of the inscribed circle.
    static SpritePtr Glow(const GlowStyle& style);
    // Points up.
    static SpritePtr Star(const StarStyle& style);
    // A diamond cut into four shaded facets around a lighter table.
    static SpritePtr Gem(const GemStyle& style);
};

} // namespace bw
