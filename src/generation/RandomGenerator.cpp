/*
 * Draws a set of figures by weight for the current score and keeps it from being one shape
 * repeated. Get takes the weight group for the score, narrows it to the entries allowed to take
 * part, fills the list up to SET_SIZE with independent draws, and then swaps the middle figure if
 * all came out equal. Both the draw and the swap rely on the checks made in from_json, so a
 * generator filled in another way must satisfy the same conditions.
 */
#include "generation/RandomGenerator.h"

#include "engine/Random.h"
#include "persistence/SaveData.h"
#include "services/ConfigJson.h"
#include "services/GameConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>

namespace bw {

namespace {

// Get uses the group for the score without testing it, and a group without a positive weight would
// leave Candidates empty and the total at 0, so both cases are refused while loading. The index in
// the message points at the group to correct.
void CheckWeights(const std::vector<WeightsGroup>& groups)
{
    if (groups.empty())
        throw JsonReadError("m_weights", "expected at least one weight group");
    for (std::size_t i = 0; i < groups.size(); ++i)
    {
        const auto& weights = groups[i].weights;
        if (std::none_of(weights.begin(), weights.end(), [](const FigureWeight& entry) { return entry.Weight > 0; }))
            throw JsonReadError(fmt::format("m_weights[{0}]", i), "the group has no positive weight");
    }
}

// Comparing with the first entry is enough: if none differs from it, all are equal. An empty list
// also fails, because any_of is false for it.
void CheckFallbackList(const std::vector<PredefinedFigure>& fallbackList)
{
    const bool twoShapes = std::any_of(fallbackList.begin(), fallbackList.end(),
        [&fallbackList](const PredefinedFigure& figure) { return figure.id != fallbackList.front().id; });
    if (!twoShapes)
        throw JsonReadError("m_fallbackList", "expected at least two different shapes");
}

} // namespace

BaseGenerator* RandomGenerator::Get(const UserData&, SaveData& saveData, FieldState&, GeneratedFigures& listToFill,
    BaseGenerator*)
{
    const std::vector<FigureWeight> candidates = Candidates(*WeightsGroup::ForScore(m_weights, saveData.Score));
    const int totalWeight = std::accumulate(candidates.begin(), candidates.end(), 0,
        [](int sum, const FigureWeight& entry) { return sum + entry.Weight; });
    while (listToFill.size() < SET_SIZE)
        listToFill.push_back(Draw(candidates, totalWeight));
    ReplaceSecondOfThreeEqual(listToFill);
    return this;
}

std::vector<FigureWeight> RandomGenerator::Candidates(const WeightsGroup& group) const
{
    std::vector<FigureWeight> candidates;
    for (const FigureWeight& entry : group.weights)
    {
        // The limit counts entries kept, not entries read: with a limit of 2, the weights 0, 4, 0,
        // 6, 9 give 4 and 6.
        if (static_cast<int>(candidates.size()) == m_randomListCount)
            break;
        if (entry.Weight > 0)
            candidates.push_back(entry);
    }
    return candidates;
}

const FigureConfig* RandomGenerator::Draw(const std::vector<FigureWeight>& candidates, int totalWeight) const
{
    // The draw walks down the weights. With weights 5, 3, 2 the total is 10; a draw of 6 is not
    // below 5, becomes 1, and 1 is below 3, so the second entry wins. totalWeight must be the sum
    // over these same candidates, or the odds shift and the walk can run off the end.
    int draw = Random::Range(0, totalWeight);
    for (const FigureWeight& entry : candidates)
    {
        if (draw < entry.Weight)
            return Resolve(PredefinedFigure{entry.ID});
        draw -= entry.Weight;
    }
    return nullptr;
}

void RandomGenerator::ReplaceSecondOfThreeEqual(GeneratedFigures& figures) const
{
    if (!IsThreeOfOneShape(figures))
        return;
    const int repeatedId = figures.front()->ID;
    const int count = static_cast<int>(m_fallbackList.size());
    const PredefinedFigure* replacement = nullptr;
    // Redraws until the shape differs. This ends because CheckFallbackList demands two different
    // ids, so at least one is not repeatedId.
    while (replacement == nullptr || replacement->id == repeatedId)
        replacement = &m_fallbackList[static_cast<std::size_t>(Random::Range(0, count))];
    figures[1] = Resolve(*replacement);
}

void from_json(const nlohmann::json& json, RandomGenerator& generator)
{
    ReadField(json, "m_randomListCount", generator.m_randomListCount);
    ReadField(json, "m_fallbackList", generator.m_fallbackList);
    ReadField(json, "m_weights", generator.m_weights);
    if (generator.m_randomListCount < 1)
        throw JsonReadError("m_randomListCount", "expected at least 1");
    CheckWeights(generator.m_weights);
    CheckFallbackList(generator.m_fallbackList);
}

} // namespace bw
