#pragma once

#include <nlohmann/json_fwd.hpp>

namespace bw {

// One finished classic game, as the classic generation flow rates the player by it. The member names are the
// stored names.
struct HistoryItem
{
    int score = 0;
    // Trays dealt in the game.
    int turn = 0;
    int puzzleCount = 0;
    int comboCount = 0;
    int maxCollapsedLines = 0;
    int puzzleSolvedCount = 0;

    // Share of the dealt puzzles that were solved; 0 when none was dealt. Never stored.
    float successRatio() const;

    bool operator==(const HistoryItem&) const = default;
};

void to_json(nlohmann::json& json, const HistoryItem& item);
void from_json(const nlohmann::json& json, HistoryItem& item);

} // namespace bw
