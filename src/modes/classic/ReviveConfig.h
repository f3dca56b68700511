#pragma once

#include "services/RemoteJsonOverride.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// The thresholds that decide how many revives a game allows.
class ReviveConfig
{
public:
    // What the remote minimum best score holds when the operator did not set it.
    static constexpr int REMOTE_NOT_SET = -1;

    ReviveConfig();

    // Read at every call: the remote value unless it is not set (0 is a real value: revives from the start).
    int EndlessModeMinBestScore() const;
    const std::vector<int>& EndlessModeScorePercents() const;
    const std::vector<int>& QuestModeProgressPercents() const;

    // Read from {"m_endlessModeMinBestScore": 1000, "m_endlessModeScorePercents": [...],
    // "m_questModeProgressPercents": [...]}.
    friend void from_json(const nlohmann::json& json, ReviveConfig& config);

private:
    int m_endlessModeMinBestScore = 1000;
    std::vector<int> m_endlessModeScorePercents;
    std::vector<int> m_questModeProgressPercents;
    RemoteJsonOverride<std::vector<int>> m_currentEndlessModeScorePercents;
    RemoteJsonOverride<std::vector<int>> m_currentQuestModeProgressPercents;
};

} // namespace bw
