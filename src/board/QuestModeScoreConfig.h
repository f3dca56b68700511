#pragma once

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// The scoring table of the quest mode.
struct QuestModeScoreConfig
{
    // Entry k - 1 scores a clear of k lines; the last entry serves for any larger count.
    std::vector<int> scoreForLine;
    // A combo ends on a drop without a clear this many turns after the last clear; it never multiplies quest points.
    int turnDeltaToCombo = 3;

    bool operator==(const QuestModeScoreConfig&) const = default;
};

void from_json(const nlohmann::json& json, QuestModeScoreConfig& config);

} // namespace bw
