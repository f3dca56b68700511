/*
 * Searches by trial: Get refreshes a private copy of the field, and SimulateCollapse tries one
 * candidate at each placement on it. The live field is only read, and all candidates share the one
 * copy, so every trial must be undone before the next.
 */
#include "generation/FindBestFigureGenerator.h"

#include "engine/Log.h"
#include "generation/PlacementSearch.h"
#include "services/GameConfig.h"

#include <algorithm>

namespace bw {

FindBestFigureGenerator::FindBestFigureGenerator(const GameConfig& gameConfig) : m_gameConfig(gameConfig)
{
}

const FigureConfig* FindBestFigureGenerator::Get(const FieldMatrix& fieldMatrix)
{
    FieldState& field = m_fieldCopy.CopyFrom(fieldMatrix);
    const FiguresConfig& figures = m_gameConfig.figuresConfig;
    int best = 0;
    const FigureConfig* chosen = nullptr;
    for (const PredefinedFigure& candidate : figures.FindBestFigureList())
    {
        const FigureConfig* shape = figures.GetByID(candidate.id);
        if (shape == nullptr)
        {
            Log::Error("FindBestFigureGenerator: there is no figure with id = {0}", candidate.id);
            continue;
        }
        const int lines = SimulateCollapse(field, *shape);
        // The strict comparison keeps the earlier candidate on a tie and rejects a count of 0:
        // counts of 0, 2 and 2 choose the second candidate.
        if (lines > best)
        {
            best = lines;
            chosen = shape;
        }
    }
    return chosen;
}

int FindBestFigureGenerator::SimulateCollapse(FieldState& field, const FigureConfig& figure)
{
    int most = 0;
    PlacementSearch::ForEachPlacement(field, figure, [&](int x, int y) {
        const PlacementSearch::TrialPlacement trial(field, figure, x, y);
        most = std::max(most, trial.CompletedLines());
    });
    return most;
}

} // namespace bw
