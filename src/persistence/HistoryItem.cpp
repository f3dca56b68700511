/*
 * Writes and reads the counters of a finished game as JSON under matching names, and derives the
 * share of solved puzzles from two of them on demand.
 */
#include "persistence/HistoryItem.h"

#include "services/ConfigJson.h"

namespace bw {

float HistoryItem::successRatio() const
{
    // Avoids a division by zero. With 4 puzzles dealt and 3 solved the result is 0.75; without the
    // casts, integer division would give 0.
    if (puzzleCount == 0)
        return 0.0f;
    return static_cast<float>(puzzleSolvedCount) / static_cast<float>(puzzleCount);
}

void to_json(nlohmann::json& json, const HistoryItem& item)
{
    json = {
        {"score", item.score},
        {"turn", item.turn},
        {"puzzleCount", item.puzzleCount},
        {"comboCount", item.comboCount},
        {"maxCollapsedLines", item.maxCollapsedLines},
        {"puzzleSolvedCount", item.puzzleSolvedCount},
    };
}

void from_json(const nlohmann::json& json, HistoryItem& item)
{
    ReadField(json, "score", item.score);
    ReadField(json, "turn", item.turn);
    ReadField(json, "puzzleCount", item.puzzleCount);
    ReadField(json, "comboCount", item.comboCount);
    ReadField(json, "maxCollapsedLines", item.maxCollapsedLines);
    ReadField(json, "puzzleSolvedCount", item.puzzleSolvedCount);
}

} // namespace bw
