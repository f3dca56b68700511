#pragma once

#include "board/PredefinedFigure.h"
#include "generation/BaseGenerator.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// Starts from the fallback's set and replaces each figure, slot by slot, with a randomly chosen candidate that fits
// but cannot complete any line; the candidates chosen stay placed on a private copy of the field for the next slots.
class RandomWithoutCollapseGenerator : public BaseGenerator
{
public:
    std::vector<PredefinedFigure> figuresList;
    BaseGenerator* fallbackGenerator = nullptr;

    BaseGenerator* Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
        GeneratedFigures& listToFill, BaseGenerator* fallbackOverride) override;

    // Read from {"figuresList": [{"id": 4}, ...]}; the fallback is linked by the generator factory.
    friend void from_json(const nlohmann::json& json, RandomWithoutCollapseGenerator& generator);

private:
    // The first figure of pool that fits somewhere and completes a line nowhere: it takes the slot, leaves the pool
    // and stays on the field at the last position scanned. Whether there was one.
    static bool PlaceFirstWithoutCollapse(
        FieldState& field, std::vector<const FigureConfig*>& pool, const FigureConfig*& slot);
};

} // namespace bw
