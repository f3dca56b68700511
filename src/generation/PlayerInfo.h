#pragma once

#include <array>
#include <string>

namespace bw {

class SaveData;

// The classic player's rating: the best score ever and the statistics of the last recorded games, boiled down to
// an ability and a band of three levels that choose how hard the adaptive flow deals.
class PlayerInfo
{
public:
    // The ability limits of levels 1 and 2.
    static constexpr std::array<int, 2> CAPACITY_LEVEL_CONFIG{954, 4860};

    int maxScoreEver = 0;
    int maxScore = 0;
    int puzzlesCount = 0;
    int puzzleSolvedCount = 0;
    int maxComboCount = 0;
    int maxCollapsedLines = 0;
    double ability = 0.0;
    int level = 1;

    // The statistics of the recorded games of the classic save record; all 0 when there is none.
    void ReadFrom(const SaveData& saveData);
    // Takes the best score (which may change during a game) and rates the player anew.
    void Calculate(int bestScoreEver);
    // In single precision throughout, so that a rating lands on the same side of a level limit as it always did.
    void CalculateAbility();
    void CalculateLevel();
    // The capacity way that picks the selector and floor tables of way 1.
    std::string GetPlayerCapacityWay(int totalGameNum) const;
};

} // namespace bw
