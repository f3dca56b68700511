/*
 * Condenses the recorded games into totals, combines them with the best score into one ability
 * number, and maps that to a level and a string key. Calculate works on what ReadFrom left in the
 * fields, so ReadFrom comes first; Calculate can then be repeated with a new best score without
 * reading the history again.
 */
#include "generation/PlayerInfo.h"

#include "persistence/SaveData.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

// Tends to `share` as the count grows, from share / 2 at a count of 0.
float Saturating(float share, int count)
{
    return share / (static_cast<float>(std::exp(-static_cast<double>(count))) + 1.0f);
}

} // namespace

void PlayerInfo::ReadFrom(const SaveData& saveData)
{
    // The loop only raises and adds, so without this reset a second call would count the same
    // games twice.
    maxScore = 0;
    puzzlesCount = 0;
    puzzleSolvedCount = 0;
    maxComboCount = 0;
    maxCollapsedLines = 0;
    for (const HistoryItem& game : saveData.History)
    {
        maxScore = std::max(maxScore, game.score);
        maxComboCount = std::max(maxComboCount, game.comboCount);
        maxCollapsedLines = std::max(maxCollapsedLines, game.maxCollapsedLines);
        puzzlesCount += game.puzzleCount;
        puzzleSolvedCount += game.puzzleSolvedCount;
    }
}

void PlayerInfo::Calculate(int bestScoreEver)
{
    maxScoreEver = bestScoreEver;
    CalculateAbility();
    CalculateLevel();
}

void PlayerInfo::CalculateAbility()
{
    const float scores = static_cast<float>(maxScoreEver) * 0.6f + static_cast<float>(maxScore) * 0.3f;
    // The + 2 keeps the divisor above zero when nothing was solved; with no puzzles at all the
    // factor is 1 / 2 + 1 = 1.5.
    const float puzzles = static_cast<float>(puzzlesCount + 1) / static_cast<float>(puzzleSolvedCount + 2) + 1.0f;
    const float lines = Saturating(0.45f, maxComboCount) + Saturating(0.55f, maxCollapsedLines);
    ability = static_cast<double>(scores * puzzles * lines);
}

void PlayerInfo::CalculateLevel()
{
    // A limit belongs to the level above it: an ability of exactly 954 is level 2, and 4860 is
    // level 3.
    if (ability < CAPACITY_LEVEL_CONFIG[0])
        level = 1;
    else if (ability < CAPACITY_LEVEL_CONFIG[1])
        level = 2;
    else
        level = 3;
}

std::string PlayerInfo::GetPlayerCapacityWay(int totalGameNum) const
{
    if (level == 1)
        return "1001";
    // With four games or fewer a level 3 player gets the same key as level 2.
    if (level == 3 && totalGameNum > 4)
        return "1002";
    return "1003";
}

} // namespace bw
