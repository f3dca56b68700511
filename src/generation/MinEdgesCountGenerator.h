#pragma once

#include "board/PredefinedFigure.h"
#include "generation/BaseGenerator.h"

#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace bw {

// Starts from the fallback's set and replaces its figures, one slot at a time in m_indices order, with the figure
// whose placement leaves the tidiest field; each one chosen stays placed on a private copy for the next.
class MinEdgesCountGenerator : public BaseGenerator
{
public:
    // A candidate placement and the edge count it leaves.
    struct Result
    {
        const FigureConfig* figure = nullptr;
        int edgesCount = 0;
        int x = 0;
        int y = 0;
    };

    std::vector<PredefinedFigure> figuresList;
    BaseGenerator* fallbackGenerator = nullptr;

    BaseGenerator* Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
        GeneratedFigures& listToFill, BaseGenerator* fallbackOverride) override;

    // The placement of the figures that leaves the fewest edges, measured with the figure placed and its lines not
    // cleared, preferring one that completes lines; a placement that completes none counts only when it leaves no
    // more edges than the field had. None when nothing qualifies. The state is left as it was.
    static std::optional<Result> GetResult(FieldState& state, std::span<const FigureConfig* const> figures);

    // Read from {"figuresList": [{"id": 1}, ...], "m_indices": [2, 0, 1]}; reading fails unless m_indices holds
    // three slot indexes from 0 to 2.
    friend void from_json(const nlohmann::json& json, MinEdgesCountGenerator& generator);

private:
    std::vector<int> m_indices{2, 0, 1};
};

} // namespace bw
