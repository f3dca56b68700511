#include "board/TurnScoring.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace bw {

namespace {

// Remote tables may hold any 32-bit values: a long combo on a large entry stays the largest score instead of
// wrapping round to a negative one.
int Saturate(std::int64_t points)
{
    constexpr std::int64_t LOWEST = std::numeric_limits<int>::min();
    constexpr std::int64_t HIGHEST = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(points, LOWEST, HIGHEST));
}

// The check runs only on drops that clear nothing, so a combo survives turnDeltaToCombo - 1 of them in a row.
CollapseScore ScoreNoClear(TurnCounters& counters, int turnDeltaToCombo)
{
    const std::int64_t turnsSinceClear = std::int64_t{counters.CurrentTurn} - counters.LastCollapseTurn;
    if (turnsSinceClear >= turnDeltaToCombo && counters.CurrentComboNumber > 0)
        counters.CurrentComboNumber = 0;
    CollapseScore score;
    score.ComboNumber = counters.CurrentComboNumber;
    return score;
}

// Every clear continues the combo, whatever the turns in between.
CollapseScore CountClear(TurnCounters& counters)
{
    CollapseScore score;
    score.Cleared = true;
    score.CollapseSoundCombo = counters.CurrentComboNumber;
    ++counters.CurrentComboNumber;
    counters.LastCollapseTurn = counters.CurrentTurn;
    score.ComboNumber = counters.CurrentComboNumber;
    return score;
}

// The first clear of a combo scores the base; each further one adds the base once per combo step reached.
int ComboPoints(int base, int comboNumber)
{
    if (comboNumber < 1)
        return base;
    return Saturate(std::int64_t{base} + std::int64_t{base} * comboNumber);
}

} // namespace

namespace TurnScoring {

int PlacementPoints(int figureCellsCount)
{
    return figureCellsCount;
}

int LineScore(const std::vector<int>& scoreForLine, int lines)
{
    if (lines < 1)
        return 0;
    if (scoreForLine.empty())
    {
        Log::Error("The score table has no scoreForLine entry, a clear of {0} lines scores 0", lines);
        return 0;
    }
    const std::size_t entry = std::min(static_cast<std::size_t>(lines), scoreForLine.size()) - 1;
    return scoreForLine[entry];
}

CollapseScore ScoreClassicCollapse(
    const EndlessModeScoreConfig& table, TurnCounters& counters, int cells, int lines, bool fieldEmpty)
{
    counters.MaxCollapsedLines = std::max(counters.MaxCollapsedLines, lines);
    if (lines > 1)
        ++counters.ComboCount;
    if (cells < 1)
        return ScoreNoClear(counters, table.turnDeltaToCombo);

    const int comboBefore = counters.CurrentComboNumber;
    CollapseScore score = CountClear(counters);
    score.Points = ComboPoints(LineScore(table.scoreForLine, lines), comboBefore);
    score.ShowComboPopup = score.ComboNumber >= 2;
    if (fieldEmpty && counters.CurrentTurn >= table.minTurnToCleanFieldBonus)
        score.CleanFieldBonus = table.cleanFieldBonus;
    // The clean-field sequence brings its own picture.
    score.ShowMultiLinePicture = lines > 1 && !score.CleanFieldBonus;
    return score;
}

CollapseScore ScoreQuestCollapse(const QuestModeScoreConfig& table, TurnCounters& counters, int cells, int lines)
{
    if (cells < 1)
        return ScoreNoClear(counters, table.turnDeltaToCombo);

    CollapseScore score = CountClear(counters);
    score.Points = LineScore(table.scoreForLine, lines);
    score.ShowMultiLinePicture = lines > 1;
    return score;
}

} // namespace TurnScoring

} // namespace bw
