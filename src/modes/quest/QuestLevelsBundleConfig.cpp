/*
 * Fills a bundle's id and its private list of levels from JSON.
 */
#include "modes/quest/QuestLevelsBundleConfig.h"

#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, QuestLevelsBundleConfig& bundle)
{
    ReadField(json, "id", bundle.id);
    ReadField(json, "m_levels", bundle.m_levels);
}

} // namespace bw
