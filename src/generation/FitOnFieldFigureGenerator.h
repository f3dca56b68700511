#pragma once

#include "board/WeightsGroup.h"
#include "generation/BaseGenerator.h"

#include <vector>

namespace bw {

class FieldMatrix;
class GameConfig;
struct FigureConfig;

// Draws figures by weight among the shapes of the current score's weight group that fit on the live field now.
// A plain object owned by the game it serves.
class FitOnFieldFigureGenerator
{
public:
    FitOnFieldFigureGenerator(const GameConfig& gameConfig, std::vector<WeightsGroup> weights);

    // Appends up to count figures to listToAdd; a draw that finds no figure is logged and adds nothing.
    void Get(const FieldMatrix& fieldMatrix, int currentScore, GeneratedFigures& listToAdd, int count);

private:
    struct FilteredWeight
    {
        const FigureConfig* figure;
        int weight;
    };

    void CollectFitting(const FieldMatrix& fieldMatrix, const WeightsGroup& group);
    const FigureConfig* Draw(int totalWeight) const;

    const GameConfig& m_gameConfig;
    std::vector<WeightsGroup> m_weights;
    // The fitting shapes of the current call with their weights, in catalogue order; kept to reuse its storage.
    std::vector<FilteredWeight> m_filteredWeights;
};

} // namespace bw
