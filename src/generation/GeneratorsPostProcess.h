#pragma once

#include "board/FigureConfig.h"
#include "board/PredefinedFigure.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

class GameConfig;

// The step the generation flow runs on every generated set, with its replacement candidates.
class GeneratorsPostProcess
{
public:
    // Resolves the replacement candidates in order; an identifier missing from the catalogue is left out.
    void Initialize(GameConfig& gameConfig);

    // Read from {"m_figures": [{"id": 2}, ...], "m_smallCube": {"id": 5}}.
    friend void from_json(const nlohmann::json& json, GeneratorsPostProcess& postProcess);

private:
    std::vector<PredefinedFigure> m_figures;
    PredefinedFigure m_smallCube;
    std::vector<const FigureConfig*> m_configs;
    GameConfig* m_gameConfig = nullptr;
};

} // namespace bw
