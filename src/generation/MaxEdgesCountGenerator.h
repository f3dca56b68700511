#pragma once

#include "board/PredefinedFigure.h"
#include "generation/BaseGenerator.h"

#include <nlohmann/json_fwd.hpp>

#include <limits>
#include <vector>

namespace bw {

// The set that leaves the field most ragged: the pair whose best placements, one after the other, leave the most
// edges, then the figure whose best placement on the present field does. It has no fallback: a figure it cannot
// find stays an empty entry.
class MaxEdgesCountGenerator : public BaseGenerator
{
public:
    // The edge count of a figure that can be placed nowhere.
    static constexpr int NOT_PLACEABLE = std::numeric_limits<int>::min();

    std::vector<PredefinedFigure> figuresList;

    BaseGenerator* Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
        GeneratedFigures& listToFill, BaseGenerator* fallbackOverride) override;

    // The most edges that a trial placement of the figure leaves, after its lines are cleared; NOT_PLACEABLE when
    // it fits nowhere.
    static int GetMaxEdgesCount(const FigureConfig& figure, const FieldState& field);

    // Read from {"figuresList": [{"id": 30}, ...]}.
    friend void from_json(const nlohmann::json& json, MaxEdgesCountGenerator& generator);

private:
    struct Pair
    {
        const FigureConfig* first = nullptr;
        const FigureConfig* second = nullptr;
    };

    // The best pair found before the budget ran out.
    Pair FindPair(FieldState& field, const std::vector<const FigureConfig*>& order) const;
    // The best third figure found before the budget ran out, the one measured just before the check included.
    const FigureConfig* FindThird(const FieldState& field, const std::vector<const FigureConfig*>& order) const;
};

} // namespace bw
