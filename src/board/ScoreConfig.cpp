/*
 * Reads the scoring tables of both modes from JSON and answers which table is in force. The tables
 * read land in plain members; each getter passes its own to a RemoteJsonOverride, bound in the
 * constructor to a member of the game configuration, and returns what Resolve gives.
 */
#include "board/ScoreConfig.h"

#include "services/ConfigJson.h"

namespace bw {

void from_json(const nlohmann::json& json, EndlessModeScoreConfig& config)
{
    ReadField(json, "scoreForLine", config.scoreForLine);
    ReadField(json, "turnDeltaToCombo", config.turnDeltaToCombo);
    ReadField(json, "minTurnToCleanFieldBonus", config.minTurnToCleanFieldBonus);
    ReadField(json, "cleanFieldBonus", config.cleanFieldBonus);
}

void from_json(const nlohmann::json& json, QuestModeScoreConfig& config)
{
    ReadField(json, "scoreForLine", config.scoreForLine);
    ReadField(json, "turnDeltaToCombo", config.turnDeltaToCombo);
}

ScoreConfig::ScoreConfig()
    : m_resolvedEndlessModeScoreConfig(&VormelGameConfig::endlessModeScoreConfig)
    , m_resolvedQuestModeScoreConfig(&VormelGameConfig::questModeScoreConfig)
{
}

const ::bw::EndlessModeScoreConfig& ScoreConfig::EndlessModeScoreConfig() const
{
    // The designed table is passed at each call, so one read from JSON after construction still
    // reaches Resolve.
    return m_resolvedEndlessModeScoreConfig.Resolve(m_endlessModeScoreConfig);
}

const ::bw::QuestModeScoreConfig& ScoreConfig::QuestModeScoreConfig() const
{
    return m_resolvedQuestModeScoreConfig.Resolve(m_questModeScoreConfig);
}

void from_json(const nlohmann::json& json, ScoreConfig& config)
{
    ReadField(json, "m_endlessModeScoreConfig", config.m_endlessModeScoreConfig);
    ReadField(json, "m_questModeScoreConfig", config.m_questModeScoreConfig);
}

} // namespace bw
