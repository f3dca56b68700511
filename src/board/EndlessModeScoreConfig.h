#pragma once

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// The scoring table of the classic mode.
struct EndlessModeScoreConfig
{
    // Entry k - 1 scores a clear of k lines; the last entry serves for any larger count.
    std::vector<int> scoreForLine;
    // A combo ends on a drop without a clear this many turns after the last clear.
    int turnDeltaToCombo = 3;
    // The first turn at which emptying the field pays cleanFieldBonus.
    int minTurnToCleanFieldBonus = 10;
    int cleanFieldBonus = 300;

    bool operator==(const EndlessModeScoreConfig&) const = default;
};

void from_json(const nlohmann::json& json, EndlessModeScoreConfig& config);

} // namespace bw
