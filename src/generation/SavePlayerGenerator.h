#pragma once

#include "board/PredefinedFigure.h"
#include "generation/BaseGenerator.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// The rescue set for a revived player: otherFigure, the candidate whose best placement leaves the tidiest field,
// otherFigure.
class SavePlayerGenerator : public BaseGenerator
{
public:
    std::vector<PredefinedFigure> figuresList;
    PredefinedFigure otherFigure;

    BaseGenerator* Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
        GeneratedFigures& listToFill, BaseGenerator* fallbackOverride) override;

    // Read from {"figuresList": [{"id": 5}, ...], "otherFigure": {"id": 5}}.
    friend void from_json(const nlohmann::json& json, SavePlayerGenerator& generator);

private:
    // The candidate with the fewest edges after a trial placement, found before the budget ran out; none when
    // nothing could be placed.
    const FigureConfig* FindTidiest(FieldState& field) const;
};

} // namespace bw
