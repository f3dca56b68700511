/*
 * Searches the palette in both directions, ID to colour and colour to ID, with a linear scan that
 * stops at the first match and returns nothing when no entry fits. The entries come from JSON
 * through the two from_json functions.
 */
#include "modes/quest/QuestPicturesColorsConfig.h"

#include "services/ConfigJson.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace bw {

namespace {

using Rgb8 = std::array<long, 3>;

long ToByte(float channel)
{
    return std::lround(Clamp01(channel) * 255.0f);
}

// Pictures are drawn with 8-bit colours, so two colours that land on the same bytes are the same colour.
Rgb8 ToRgb8(const Color& color)
{
    return {ToByte(color.r), ToByte(color.g), ToByte(color.b)};
}

} // namespace

std::optional<Color> QuestPicturesColorsConfig::GetColor(int id) const
{
    const auto found =
        std::find_if(m_colors.begin(), m_colors.end(), [id](const IDColor& entry) { return entry.id == id; });
    if (found == m_colors.end())
        return std::nullopt;
    return found->color;
}

std::optional<int> QuestPicturesColorsConfig::GetID(const Color& color) const
{
    const Rgb8 wanted = ToRgb8(color);
    const auto found = std::find_if(
        m_colors.begin(), m_colors.end(), [&wanted](const IDColor& entry) { return ToRgb8(entry.color) == wanted; });
    if (found == m_colors.end())
        return std::nullopt;
    return found->id;
}

void from_json(const nlohmann::json& json, QuestPicturesColorsConfig::IDColor& entry)
{
    ReadField(json, "id", entry.id);
    ReadField(json, "color", entry.color);
}

void from_json(const nlohmann::json& json, QuestPicturesColorsConfig& config)
{
    ReadField(json, "m_colors", config.m_colors);
}

} // namespace bw
