/*
 * Fills a quest from its JSON object, one key per field of the same name, including the private
 * level count and duration override.
 */
#include "modes/quest/QuestConfig.h"

#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, QuestConfig& quest)
{
    ReadField(json, "questID", quest.questID);
    ReadField(json, "questDuration", quest.questDuration);
    ReadField(json, "levelsBundleID", quest.levelsBundleID);
    ReadField(json, "m_levelsCount", quest.m_levelsCount);
    ReadField(json, "tiles", quest.tiles);
    ReadField(json, "m_overrideDuration", quest.m_overrideDuration);
}

} // namespace bw
