#pragma once

#include "services/RemoteJsonOverride.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// The thresholds that decide how many revives a game allows: each threshold of progress the player has reached
// allows one more revive in that game.
class ReviveConfig
{
public:
    // What the remote minimum best score holds when the operator did not set it.
    static constexpr int REMOTE_NOT_SET = -1;

    ReviveConfig();

    // Read at every call: the remote value unless it is not set (0 is a real value: revives from the start).
    int EndlessModeMinBestScore() const;
    // Remote lists replace the asset's on first read and stay in force for the rest of the run.
    const std::vector<int>& EndlessModeScorePercents() const;
    const std::vector<int>& QuestModeProgressPercents() const;

    // The revives a classic game allows: one per score threshold reached, the score taken as a percentage of the
    // current best; none when there was no best score at the start of the game or the best is below the minimum.
    int EndlessModeAllowedRevives(int score, int bestScore, int bestScoreOnStart) const;
    // The revives a quest level allows: one per threshold not above its progress towards the goal.
    int QuestModeAllowedRevives(float progressPercent) const;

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
