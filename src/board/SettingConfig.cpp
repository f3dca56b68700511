/*
 * Reads a visual theme from JSON, painting its pictures on the way, and answers lookups of the
 * look of a cell kind. Each sprite field goes through ReadSprite, which parses a recipe and has
 * ThemePainter paint it, so a loaded theme holds finished pictures. The lookups scan the lists in
 * order; those for cell looks hand out pointers into rectSettingsList, which dangle once that
 * vector reallocates or is destroyed.
 */
#include "board/SettingConfig.h"

#include "board/RectTypeExt.h"
#include "board/ThemePainter.h"
#include "engine/Random.h"
#include "services/ConfigJson.h"

#include <algorithm>

namespace bw {

namespace {

SpritePtr PaintRecipe(const nlohmann::json& json)
{
    return ThemePainter::Paint(ReadValue<ThemeSpriteRecipe>(json));
}

void ReadSprite(const nlohmann::json& json, const char* key, SpritePtr& sprite)
{
    ReadFieldWith(json, key, sprite, PaintRecipe);
}

} // namespace

const RectSettings* SettingConfig::GetByType(int rectType) const
{
    // The comparison is on integers, so a stored value such as -1 can be looked up without first
    // being turned into a RectType.
    const auto found = std::find_if(rectSettingsList.begin(), rectSettingsList.end(),
        [rectType](const RectSettings& settings) { return static_cast<int>(settings.rectType) == rectType; });
    return found != rectSettingsList.end() ? &*found : nullptr;
}

const RectSettings* SettingConfig::GetByType(RectType rectType) const
{
    return GetByType(static_cast<int>(rectType));
}

const RectSettings* SettingConfig::GetRandomOrdinaryRect() const
{
    std::vector<const RectSettings*> ordinary;
    for (const RectSettings& settings : rectSettingsList)
        if (RectTypeExt::IsOrdinary(settings.rectType))
            ordinary.push_back(&settings);
    // Without this check a theme with no ordinary entry would index an empty vector below.
    if (ordinary.empty())
        return nullptr;
    // The upper bound is exclusive: three ordinary entries draw an index from 0 to 2.
    return ordinary[static_cast<std::size_t>(Random::Range(0, static_cast<int>(ordinary.size())))];
}

int SettingConfig::GetRectSettingsIndex(const RectSettings* rectSettings) const
{
    // Entries are told apart by address, not by content, so a copy of an entry gives -1.
    for (std::size_t i = 0; i < rectSettingsList.size(); ++i)
        if (&rectSettingsList[i] == rectSettings)
            return static_cast<int>(i);
    return -1;
}

SpritePtr SettingConfig::GetGem(RectType rectType) const
{
    const auto found = std::find_if(gems.begin(), gems.end(), [rectType](const GemSprite& gem) { return gem.type == rectType; });
    return found != gems.end() ? found->sprite : nullptr;
}

void from_json(const nlohmann::json& json, ColorGradient& gradient)
{
    ReadField(json, "top", gradient.top);
    ReadField(json, "bottom", gradient.bottom);
}

void from_json(const nlohmann::json& json, PerfectEffectColors& colors)
{
    ReadField(json, "backColor", colors.backColor);
    ReadField(json, "colorGradient", colors.colorGradient);
    ReadField(json, "textGlow", colors.textGlow);
}

void from_json(const nlohmann::json& json, RectSettings& settings)
{
    ReadField(json, "rectType", settings.rectType);
    ReadSprite(json, "sprite", settings.sprite);
    ReadField(json, "collapseFx", settings.collapseFx);
    ReadField(json, "perfectEffectColors", settings.perfectEffectColors);
}

void from_json(const nlohmann::json& json, GemSprite& gem)
{
    ReadField(json, "type", gem.type);
    ReadSprite(json, "sprite", gem.sprite);
}

void from_json(const nlohmann::json& json, SettingConfig& setting)
{
    ReadSprite(json, "emptyFieldRect", setting.emptyFieldRect);
    ReadField(json, "rectSettingsList", setting.rectSettingsList);
    ReadField(json, "gems", setting.gems);
}

} // namespace bw
