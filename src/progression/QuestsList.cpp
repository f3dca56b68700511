#include "progression/QuestsList.h"

#include "publisher/Vormel.h"
#include "services/ConfigJson.h"

namespace bw {

void QuestsList::Initialize()
{
    const int scoreMultiplier = ScoreMultiplier();
    const int gemsMultiplier = GemsMultiplier();
    for (QuestLevelsBundleConfig& bundle : levelBundles)
    {
        for (QuestLevelConfig& level : bundle.Levels())
            level.SetMultipliers(scoreMultiplier, gemsMultiplier);
    }
    m_currentQuestsOrder.clear();
    for (const QuestConfig& quest : quests)
        m_currentQuestsOrder.push_back(quest.questID);
}

int QuestsList::ScoreMultiplier() const
{
    return Vormel::gameConfig().questScoreMultiplier;
}

int QuestsList::GemsMultiplier() const
{
    return Vormel::gameConfig().questGemsMultiplier;
}

void from_json(const nlohmann::json& json, QuestsList& list)
{
    ReadField(json, "quests", list.quests);
    ReadField(json, "levelBundles", list.levelBundles);
}

} // namespace bw
