#include "generation/GeneratorsPostProcess.h"

#include "services/ConfigJson.h"
#include "services/GameConfig.h"

namespace bw {

void GeneratorsPostProcess::Initialize(GameConfig& gameConfig)
{
    m_gameConfig = &gameConfig;
    m_configs.clear();
    for (const PredefinedFigure& figure : m_figures)
    {
        if (const FigureConfig* shape = gameConfig.figuresConfig.GetByID(figure.id))
            m_configs.push_back(shape);
    }
}

void from_json(const nlohmann::json& json, GeneratorsPostProcess& postProcess)
{
    ReadField(json, "m_figures", postProcess.m_figures);
    ReadField(json, "m_smallCube", postProcess.m_smallCube);
}

} // namespace bw
