#pragma once

#include "board/EndlessModeScoreConfig.h"
#include "board/QuestModeScoreConfig.h"
#include "services/RemoteJsonOverride.h"

#include <nlohmann/json_fwd.hpp>

namespace bw {

// The scoring tables of both modes as designed; the tables in force may come from the remote configuration.
class ScoreConfig
{
public:
    ScoreConfig();

    const ::bw::EndlessModeScoreConfig& EndlessModeScoreConfig() const;
    const ::bw::QuestModeScoreConfig& QuestModeScoreConfig() const;

    // Read from {"m_endlessModeScoreConfig": {...}, "m_questModeScoreConfig": {...}}.
    friend void from_json(const nlohmann::json& json, ScoreConfig& config);

private:
    ::bw::EndlessModeScoreConfig m_endlessModeScoreConfig;
    ::bw::QuestModeScoreConfig m_questModeScoreConfig;
    RemoteJsonOverride<::bw::EndlessModeScoreConfig> m_resolvedEndlessModeScoreConfig;
    RemoteJsonOverride<::bw::QuestModeScoreConfig> m_resolvedQuestModeScoreConfig;
};

} // namespace bw
