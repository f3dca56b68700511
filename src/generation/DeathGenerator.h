#pragma once

#include "board/PredefinedFigure.h"
#include "generation/BaseGenerator.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// A figure that does not fit now, a figure whose placement clears lines so that it fits, and one figure of the
// fallback's set.
class DeathGenerator : public BaseGenerator
{
public:
    std::vector<PredefinedFigure> figuresList;
    BaseGenerator* fallbackGenerator = nullptr;

    BaseGenerator* Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
        GeneratedFigures& listToFill, BaseGenerator* fallbackOverride) override;

    // Read from {"figuresList": [{"id": 7}, ...]}; the fallback is linked by the generator factory.
    friend void from_json(const nlohmann::json& json, DeathGenerator& generator);

private:
    using Figures = std::vector<const FigureConfig*>;

    // Appends the first pair, by notFit then fit order, of a figure that does not fit and a figure that clears a
    // line so that it does; whether there was one.
    bool TryToFindFigures(FieldState& fieldState, const Figures& notFit, const Figures& fit,
        GeneratedFigures& listToFill) const;
};

} // namespace bw
