#pragma once

#include "board/PredefinedFigure.h"
#include "board/WeightsGroup.h"
#include "generation/BaseGenerator.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// Three figures drawn by weight from the weight group of the current score. A set of three equal shapes gets a
// different second figure.
class RandomGenerator : public BaseGenerator
{
public:
    static constexpr int DEFAULT_RANDOM_LIST_COUNT = 31;

    BaseGenerator* Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
        GeneratedFigures& listToFill, BaseGenerator* fallbackOverride) override;

    // Read from {"m_randomListCount": 31, "m_fallbackList": [{"id": 2}, ...], "m_weights": [{"score": 300,
    // "weights": [{"ID": 4, "Weight": 12}, ...]}, ...]}. Reading fails for a count below 1, no weight group, a group
    // without a positive weight, or a fallback list without two different shapes.
    friend void from_json(const nlohmann::json& json, RandomGenerator& generator);

private:
    int m_randomListCount = DEFAULT_RANDOM_LIST_COUNT;
    std::vector<PredefinedFigure> m_fallbackList;
    std::vector<WeightsGroup> m_weights;

    // The entries of the group that take part in the draw: the first m_randomListCount positive ones.
    std::vector<FigureWeight> Candidates(const WeightsGroup& group) const;
    const FigureConfig* Draw(const std::vector<FigureWeight>& candidates, int totalWeight) const;
    // The second figure of three equal ones becomes a shape of m_fallbackList that differs from them.
    void ReplaceSecondOfThreeEqual(GeneratedFigures& figures) const;
};

} // namespace bw
