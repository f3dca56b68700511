#pragma once

#include "board/RectType.h"
#include "engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// Colours of the multi-line picture for one cell kind.
struct PerfectEffectColors
{
    Color backColor = Color::White();
    Color textGlow = Color::White();
};

// The look of one cell kind.
struct RectSettings
{
    RectType rectType = RectType::OrdinaryBlue;
    PerfectEffectColors perfectEffectColors;
};

// The goal picture of one gem kind.
struct GemSprite
{
    RectType type = RectType::GemBlue;
};

// A visual theme: the look of every cell kind in use.
struct SettingConfig
{
    std::vector<RectSettings> rectSettingsList;
    std::vector<GemSprite> gems;
};

void from_json(const nlohmann::json& json, PerfectEffectColors& colors);
void from_json(const nlohmann::json& json, RectSettings& settings);
void from_json(const nlohmann::json& json, GemSprite& gem);
void from_json(const nlohmann::json& json, SettingConfig& setting);

} // namespace bw
