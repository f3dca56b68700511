#include "modes/classic/ReviveConfig.h"

#include "services/ConfigJson.h"

namespace bw {

ReviveConfig::ReviveConfig()
    : m_currentEndlessModeScorePercents(&VormelGameConfig::reviveEndlessModeScorePercents)
    , m_currentQuestModeProgressPercents(&VormelGameConfig::reviveQuestModeProgressPercents)
{
}

int ReviveConfig::EndlessModeMinBestScore() const
{
    const int remoteValue = Vormel::gameConfig().reviveEndlessModeMinBestScore;
    return remoteValue == REMOTE_NOT_SET ? m_endlessModeMinBestScore : remoteValue;
}

const std::vector<int>& ReviveConfig::EndlessModeScorePercents() const
{
    return m_currentEndlessModeScorePercents.Resolve(m_endlessModeScorePercents);
}

const std::vector<int>& ReviveConfig::QuestModeProgressPercents() const
{
    return m_currentQuestModeProgressPercents.Resolve(m_questModeProgressPercents);
}

void from_json(const nlohmann::json& json, ReviveConfig& config)
{
    ReadField(json, "m_endlessModeMinBestScore", config.m_endlessModeMinBestScore);
    ReadField(json, "m_endlessModeScorePercents", config.m_endlessModeScorePercents);
    ReadField(json, "m_questModeProgressPercents", config.m_questModeProgressPercents);
}

} // namespace bw
