/*
 * Filters the catalogue once per call, then draws from what is left. CollectFitting joins the
 * score's weights with the shapes that can be placed, and Draw picks from that list in proportion
 * to weight. The field does not change between draws, so each figure fits by itself, but the set
 * need not fit together, and one shape can come up several times.
 */
#include "generation/FitOnFieldFigureGenerator.h"

#include "board/FieldExtensions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "services/GameConfig.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace bw {

FitOnFieldFigureGenerator::FitOnFieldFigureGenerator(const GameConfig& gameConfig, std::vector<WeightsGroup> weights)
    : m_gameConfig(gameConfig), m_weights(std::move(weights))
{
}

void FitOnFieldFigureGenerator::Get(const FieldMatrix& fieldMatrix, int currentScore, GeneratedFigures& listToAdd,
    int count)
{
    if (count <= 0)
        return;
    // Cleared before the group lookup, so that a score without a group draws from nothing instead
    // of from the previous call's shapes.
    m_filteredWeights.clear();
    if (const WeightsGroup* group = WeightsGroup::ForScore(m_weights, currentScore))
        CollectFitting(fieldMatrix, *group);
    const int totalWeight = std::accumulate(m_filteredWeights.begin(), m_filteredWeights.end(), 0,
        [](int sum, const FilteredWeight& entry) { return sum + entry.weight; });
    for (int i = 0; i < count; ++i)
    {
        if (const FigureConfig* figure = Draw(totalWeight))
            listToAdd.push_back(figure);
        else
            Log::Error("Something wrong, figure wasn't added into list! m_filteredWeights.Count = {0}",
                m_filteredWeights.size());
    }
}

void FitOnFieldFigureGenerator::CollectFitting(const FieldMatrix& fieldMatrix, const WeightsGroup& group)
{
    for (const FigureConfig& shape : m_gameConfig.figuresConfig.figuresList)
    {
        // A shape that the group does not list is left out, and if an ID is listed twice the first
        // weight counts.
        const auto entry = std::find_if(group.weights.begin(), group.weights.end(),
            [&shape](const FigureWeight& weight) { return weight.ID == shape.ID; });
        if (entry != group.weights.end() && FieldExtensions::CanPlaceFigure(fieldMatrix, shape))
            m_filteredWeights.push_back({&shape, entry->Weight});
    }
}

const FigureConfig* FitOnFieldFigureGenerator::Draw(int totalWeight) const
{
    // With weights 5, 3 and 2, a draw of 6 passes the first entry, is reduced to 1 and picks the
    // second.
    int draw = Random::Range(0, totalWeight);
    for (const FilteredWeight& entry : m_filteredWeights)
    {
        if (draw < entry.weight)
            return entry.figure;
        draw -= entry.weight;
    }
    // An empty list ends here whatever was drawn.
    return nullptr;
}

} // namespace bw
