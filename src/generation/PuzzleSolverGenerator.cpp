/*
 * Searches a copy of the live field for small figures whose placement clears a line and so makes
 * room for a large one. Get copies the field, draws the orders and filters both candidate lists,
 * then runs FindSolve for one large figure after another until one succeeds. FindSolve nests one
 * level per small figure and leaves the final test to FitsAfterCollapse. Trial placements act on
 * the shared m_field and undo themselves at the end of their scope, so each step starts from the
 * field as it was.
 */
#include "generation/PuzzleSolverGenerator.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "generation/PlacementSearch.h"
#include "services/GameConfig.h"

namespace bw {

PuzzleSolverGenerator::PuzzleSolverGenerator(const GameConfig& gameConfig) : m_gameConfig(gameConfig)
{
}

void PuzzleSolverGenerator::Get(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd)
{
    m_figuresToCheck.clear();
    m_cannotBePlaced.clear();
    // Set before the lists are collected, because both filters test figures against m_field.
    m_field = &m_fieldCopy.CopyFrom(fieldMatrix);
    if (!DrawOrders())
        return;
    const PuzzleSolverGeneratorConfig& config = m_gameConfig.puzzleSolverGeneratorConfig;
    // A lone small figure must complete the line itself. With two, figures able to do that alone
    // are left out, so the line takes both.
    const bool needCollapse = config.PuzzleSolverIterations() == 1;
    Collect(config.figuresToSolveList, m_figuresToCheck,
        [&](const FigureConfig& figure) { return CanBeSolution(figure, needCollapse); });
    Collect(config.notFitFiguresList, m_cannotBePlaced,
        [&](const FigureConfig& figure) { return !m_field->CanFitOnField(figure); });
    for (const FigureConfig* large : m_cannotBePlaced)
    {
        // The layer counts down to 0: two iterations search at layers 1 and 0.
        if (FindSolve(*large, listToAdd, config.PuzzleSolverIterations() - 1))
        {
            listToAdd.push_back(large);
            return;
        }
    }
}

bool PuzzleSolverGenerator::DrawOrders()
{
    const std::vector<PuzzleSolverGeneratorConfig::OrderList>& orderLists =
        m_gameConfig.puzzleSolverGeneratorConfig.OrderLists();
    if (orderLists.empty())
    {
        Log::Error("PuzzleSolverGenerator: there is no order list to search in");
        return false;
    }
    const int count = static_cast<int>(orderLists.size());
    // The two draws are independent and may pick the same list. The spans only view the
    // configuration's lists, which must not change during a search.
    m_horizontalOrder = orderLists[static_cast<std::size_t>(Random::Range(0, count))].list;
    m_verticalOrder = orderLists[static_cast<std::size_t>(Random::Range(0, count))].list;
    return true;
}

template <class Keep>
void PuzzleSolverGenerator::Collect(const std::vector<PredefinedFigure>& list,
    std::vector<const FigureConfig*>& candidates, Keep keep) const
{
    for (const PredefinedFigure& entry : list)
    {
        const FigureConfig* shape = m_gameConfig.figuresConfig.GetByID(entry.id);
        // An unknown id is logged and skipped, and the rest of the list still counts.
        if (shape == nullptr)
            Log::Error("PuzzleSolverGenerator: there is no figure with id = {0}", entry.id);
        else if (keep(*shape))
            candidates.push_back(shape);
    }
}

bool PuzzleSolverGenerator::CanBeSolution(const FigureConfig& figure, bool needCollapse)
{
    bool fits = false;
    const bool completesLine = PlacementSearch::ForEachPlacement(*m_field, figure, [&](int x, int y) {
        // Set before the trial, so that after a full scan a figure that fits without completing a
        // line differs from one that fits nowhere.
        fits = true;
        const PlacementSearch::TrialPlacement trial(*m_field, figure, x, y);
        return trial.CompletedLines() > 0;
    });
    if (completesLine)
        return needCollapse;
    return fits && !needCollapse;
}

bool PuzzleSolverGenerator::FindSolve(const FigureConfig& large, GeneratedFigures& listToAdd, int layer)
{
    for (const FigureConfig* small : m_figuresToCheck)
    {
        const int lastX = m_field->SizeX() - small->SizeX();
        const int lastY = m_field->SizeY() - small->SizeY();
        // Every entry of the drawn orders is tried, so an order longer than the side still reaches every position.
        for (const int x : m_verticalOrder)
        {
            // Skips rather than stops, since the order is not ascending: with a side of 8 and a
            // width of 3, lastX is 5, and a 7 may come before a 2.
            if (x > lastX)
                continue;
            for (const int y : m_horizontalOrder)
            {
                if (y > lastY || !m_field->CanPlaceInPosition(*small, x, y))
                    continue;
                bool solved = false;
                if (layer <= 0)
                {
                    solved = FitsAfterCollapse(large, *small, x, y);
                }
                else
                {
                    // No collapse is needed here, because the filter for two iterations dropped
                    // every figure that completes a line alone.
                    const PlacementSearch::HeldPlacement held(*m_field, *small, x, y);
                    solved = FindSolve(large, listToAdd, layer - 1);
                }
                if (solved)
                {
                    // Runs while the recursion unwinds, so the figure placed last is appended
                    // first.
                    listToAdd.push_back(small);
                    return true;
                }
            }
        }
    }
    return false;
}

bool PuzzleSolverGenerator::FitsAfterCollapse(const FigureConfig& large, const FigureConfig& small, int x, int y)
{
    const PlacementSearch::TrialPlacement trial(*m_field, small, x, y);
    // Evaluated while the trial still holds, so the large figure is tested on the cleared field.
    return trial.CompletedLines() > 0 && m_field->CanFitOnField(large);
}

} // namespace bw
