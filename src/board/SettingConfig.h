#pragma once

#include "board/RectType.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace bw {

// A text colour gradient, top to bottom.
struct ColorGradient
{
    Color top = Color::White();
    Color bottom = Color::White();
};

// Colours of the multi-line picture for one cell kind.
struct PerfectEffectColors
{
    Color backColor = Color::White();
    ColorGradient colorGradient;
    Color textGlow = Color::White();
};

// The look of one cell kind.
struct RectSettings
{
    RectType rectType = RectType::OrdinaryBlue;
    // The cell picture; none when the theme paints none for the kind.
    SpritePtr sprite;
    // Template path of the effect played along a cleared line of this kind; empty for none.
    std::string collapseFx;
    PerfectEffectColors perfectEffectColors;
};

// The goal picture of one gem kind.
struct GemSprite
{
    RectType type = RectType::GemBlue;
    SpritePtr sprite;
};

// A visual theme: the look of every cell kind in use. Its pictures are painted from the recipes of the theme
// data when it is read.
struct SettingConfig
{
    SpritePtr emptyFieldRect;
    std::vector<RectSettings> rectSettingsList;
    std::vector<GemSprite> gems;

    // The first entry of the kind; none when the theme has no entry for it.
    const RectSettings* GetByType(int rectType) const;
    const RectSettings* GetByType(RectType rectType) const;
    // One of the ordinary entries, drawn uniformly with the engine's random source; none when there is none.
    const RectSettings* GetRandomOrdinaryRect() const;
    // The index of this very entry in rectSettingsList; -1 for any other object.
    int GetRectSettingsIndex(const RectSettings* rectSettings) const;
    // The goal picture of a gem kind; none when the theme has none.
    SpritePtr GetGem(RectType rectType) const;
};

// Pictures are written as recipes (see ThemeSpriteRecipe): {"emptyFieldRect": {...}, "rectSettingsList":
// [{"rectType": 0, "sprite": {...}, "collapseFx": "Effects/...", "perfectEffectColors": {...}}],
// "gems": [{"type": 11, "sprite": {...}}]}. A missing recipe leaves the picture none.
void from_json(const nlohmann::json& json, ColorGradient& gradient);
void from_json(const nlohmann::json& json, PerfectEffectColors& colors);
void from_json(const nlohmann::json& json, RectSettings& settings);
void from_json(const nlohmann::json& json, GemSprite& gem);
void from_json(const nlohmann::json& json, SettingConfig& setting);

} // namespace bw
