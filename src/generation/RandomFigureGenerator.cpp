/*
 * Draws one figure at random, in proportion to the weights of the group that applies to the
 * current score. Null is a possible result, returned after an error line when no group applies.
 */
#include "generation/RandomFigureGenerator.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "services/GameConfig.h"

#include <numeric>
#include <utility>

namespace bw {

RandomFigureGenerator::RandomFigureGenerator(const GameConfig& gameConfig, std::vector<WeightsGroup> weights)
    : m_gameConfig(gameConfig), m_weights(std::move(weights))
{
}

const FigureConfig* RandomFigureGenerator::Get(int currentScore) const
{
    const WeightsGroup* group = WeightsGroup::ForScore(m_weights, currentScore);
    if (group == nullptr)
    {
        Log::Error("Impossible! Check weights !");
        return nullptr;
    }
    const int totalWeight = std::accumulate(group->weights.begin(), group->weights.end(), 0,
        [](int sum, const FigureWeight& entry) { return sum + entry.Weight; });
    int draw = Random::Range(0, totalWeight);
    for (const FigureWeight& entry : group->weights)
    {
        // Each entry owns a stretch as long as its weight: with weights 5, 3 and 2, a draw of 6
        // passes the first, becomes 1, and picks the second.
        if (draw < entry.Weight)
            return m_gameConfig.figuresConfig.GetByID(entry.ID);
        draw -= entry.Weight;
    }
    Log::Error("SOMETHING WRONG!");
    return nullptr;
}

} // namespace bw
