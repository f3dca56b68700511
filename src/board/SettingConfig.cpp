#include "board/SettingConfig.h"

#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, PerfectEffectColors& colors)
{
    ReadField(json, "backColor", colors.backColor);
    ReadField(json, "textGlow", colors.textGlow);
}

void from_json(const nlohmann::json& json, RectSettings& settings)
{
    ReadField(json, "rectType", settings.rectType);
    ReadField(json, "perfectEffectColors", settings.perfectEffectColors);
}

void from_json(const nlohmann::json& json, GemSprite& gem)
{
    ReadField(json, "type", gem.type);
}

void from_json(const nlohmann::json& json, SettingConfig& setting)
{
    ReadField(json, "rectSettingsList", setting.rectSettingsList);
    ReadField(json, "gems", setting.gems);
}

} // namespace bw
