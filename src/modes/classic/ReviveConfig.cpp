/*
 * Decides how many revives a game may grant from the progress made. The limits come from Vormel's
 * remote config or from local values read from JSON, and the result is the number of percentage
 * thresholds reached.
 */
#include "modes/classic/ReviveConfig.h"

#include "services/ConfigJson.h"

#include <algorithm>

namespace bw {

namespace {

// A threshold counts when met exactly: with 50 and 80, a progress of 80 gives 2 and 79.9 gives 1.
// Order does not matter, duplicates count twice and an empty list gives 0.
int CountReached(const std::vector<int>& thresholds, float progressPercent)
{
    return static_cast<int>(std::count_if(thresholds.begin(), thresholds.end(),
        [progressPercent](int threshold) { return progressPercent >= static_cast<float>(threshold); }));
}

} // namespace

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

int ReviveConfig::EndlessModeAllowedRevives(int score, int bestScore, int bestScoreOnStart) const
{
    // A best of 0 (a remote minimum of 0 lets it through) would divide by zero: no best, no revive.
    if (bestScoreOnStart == 0 || bestScore <= 0 || bestScore < EndlessModeMinBestScore())
        return 0;
    // Works in float, so no fraction is cut off and a large score times 100 cannot overflow an
    // int: 450 of 600 gives 75.
    const float scorePercent = static_cast<float>(score) * 100.0f / static_cast<float>(bestScore);
    return CountReached(EndlessModeScorePercents(), scorePercent);
}

int ReviveConfig::QuestModeAllowedRevives(float progressPercent) const
{
    return CountReached(QuestModeProgressPercents(), progressPercent);
}

// nlohmann::json finds this function by its name and the namespace of ReviveConfig, so both must
// stay.
void from_json(const nlohmann::json& json, ReviveConfig& config)
{
    ReadField(json, "m_endlessModeMinBestScore", config.m_endlessModeMinBestScore);
    ReadField(json, "m_endlessModeScorePercents", config.m_endlessModeScorePercents);
    ReadField(json, "m_questModeProgressPercents", config.m_questModeProgressPercents);
}

} // namespace bw
