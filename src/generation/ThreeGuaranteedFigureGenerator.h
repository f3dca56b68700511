#pragma once

#include "board/PredefinedFigure.h"
#include "generation/BaseGenerator.h"

#include <nlohmann/json_fwd.hpp>

#include <span>
#include <vector>

namespace bw {

// Three figures that all fit on the present field side by side: three drawn at random from the main list, else the
// first trio of the second list in list order.
class ThreeGuaranteedFigureGenerator : public BaseGenerator
{
public:
    std::vector<PredefinedFigure> mainFiguresList;
    std::vector<PredefinedFigure> secondFiguresList;
    BaseGenerator* fallbackGenerator = nullptr;

    BaseGenerator* Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
        GeneratedFigures& listToFill, BaseGenerator* fallbackOverride) override;

    // Read from {"mainFiguresList": [{"id": 7}, ...], "secondFiguresList": [{"id": 5}, ...]}; the fallback is
    // linked by the generator factory.
    friend void from_json(const nlohmann::json& json, ThreeGuaranteedFigureGenerator& generator);

private:
    using Figures = std::vector<const FigureConfig*>;

    // The figures from index on can all be placed together, without clearing lines, on the field as it is.
    bool CanPlaceAllFigures(FieldState& fieldState, std::span<const FigureConfig* const> figures, std::size_t index) const;
    // Three fitting figures of the main list drawn at random, appended when they fit together.
    bool TryRandomMainTrio(FieldState& fieldState, GeneratedFigures& listToFill) const;
    // The first ordered trio of different fitting figures of the second list that fit together, appended.
    bool TrySecondListTrios(FieldState& fieldState, GeneratedFigures& listToFill) const;
    Figures Fitting(const FieldState& fieldState, const std::vector<PredefinedFigure>& figures) const;
};

} // namespace bw
