#pragma once

#include "generation/BaseGenerator.h"

namespace bw {

class FieldMatrix;

// What the classic controller asks for figures: the flow decides which shapes the player is dealt.
class IGenerationFlow
{
public:
    virtual ~IGenerationFlow() = default;

    // Appends the next three figures for the field to listToAdd, which arrives empty.
    virtual void Get(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd) = 0;
    // Appends the set that a revive deals to listToAdd, which arrives empty.
    virtual void GetForRevive(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd) = 0;
    // Records the game that has just ended, for the rating of later games.
    virtual void SaveHistoryItem() = 0;
};

} // namespace bw
