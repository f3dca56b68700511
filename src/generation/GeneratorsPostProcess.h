#pragma once

#include "board/FigureConfig.h"
#include "board/PredefinedFigure.h"
#include "generation/BaseGenerator.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

class FieldState;
class GameConfig;

// The step the generation flow runs on every generated set, with its replacement candidates.
class GeneratorsPostProcess
{
public:
    // Resolves the replacement candidates in order; an identifier missing from the catalogue is left out with an
    // error line.
    void Initialize(GameConfig& gameConfig);

    // Fills each empty entry of the set with the first candidate that fits on the field, else the small cube, with
    // a warning. Then, when the set holds three figures of one shape, the second becomes the first candidate of
    // another shape that fits, else the small cube.
    void Process(GeneratedFigures& figures, const FieldState& fieldState) const;

    // Read from {"m_figures": [{"id": 2}, ...], "m_smallCube": {"id": 5}}.
    friend void from_json(const nlohmann::json& json, GeneratorsPostProcess& postProcess);

private:
    std::vector<PredefinedFigure> m_figures;
    PredefinedFigure m_smallCube;
    std::vector<const FigureConfig*> m_configs;
    GameConfig* m_gameConfig = nullptr;

    void FillEmptyEntries(GeneratedFigures& figures, const FieldState& fieldState) const;
    void ReplaceSecondOfThreeEqual(GeneratedFigures& figures, const FieldState& fieldState) const;
    // The first candidate that fits and is not of the excluded shape, else the small cube, untested.
    const FigureConfig* Replacement(const FieldState& fieldState, const FigureConfig* excludedShape) const;
};

} // namespace bw
