#include "modes/quest/QuestPicturesColorsConfig.h"

#include "services/ConfigJson.h"

namespace bw {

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
