#include "board/FiguresConfig.h"

#include "services/ConfigJson.h"

#include <fmt/format.h>

namespace bw {

FiguresConfig::FiguresConfig()
    : m_resolvedFindBestFigureList(&VormelGameConfig::findBestFiguresList)
    , m_resolvedEndlessModeWeights(&VormelGameConfig::endlessModeFigureWeights)
    , m_resolvedQuestModeWeights(&VormelGameConfig::questModeFigureWeights)
{
}

const FigureConfig* FiguresConfig::GetByID(int id) const
{
    if (m_lookup.size() != figuresList.size())
        BuildLookup();
    const auto found = m_lookup.find(id);
    return found == m_lookup.end() ? nullptr : &figuresList[found->second];
}

void FiguresConfig::BuildLookup() const
{
    m_lookup.clear();
    for (std::size_t i = 0; i < figuresList.size(); ++i)
    {
        if (!m_lookup.emplace(figuresList[i].ID, i).second)
            throw JsonReadError("figuresList", fmt::format("the ID {0} is used by two shapes", figuresList[i].ID));
    }
}

const std::vector<PredefinedFigure>& FiguresConfig::FindBestFigureList() const
{
    return m_resolvedFindBestFigureList.Resolve(m_findBestFigureList);
}

const std::vector<WeightsGroup>& FiguresConfig::EndlessModeWeights() const
{
    return m_resolvedEndlessModeWeights.Resolve(m_endlessModeWeights);
}

const std::vector<WeightsGroup>& FiguresConfig::QuestModeWeights() const
{
    return m_resolvedQuestModeWeights.Resolve(m_questModeWeights);
}

void from_json(const nlohmann::json& json, FiguresConfig& config)
{
    ReadField(json, "figuresList", config.figuresList);
    ReadField(json, "m_findBestFigureList", config.m_findBestFigureList);
    ReadField(json, "m_endlessModeWeights", config.m_endlessModeWeights);
    ReadField(json, "m_questModeWeights", config.m_questModeWeights);
    config.BuildLookup();
}

} // namespace bw
