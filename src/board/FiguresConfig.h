#pragma once

#include "board/FigureConfig.h"
#include "board/PredefinedFigure.h"
#include "board/WeightsGroup.h"
#include "services/RemoteJsonOverride.h"

#include <nlohmann/json_fwd.hpp>

#include <unordered_map>
#include <vector>

namespace bw {

// The catalogue of every figure shape, with the design-time weight tables and best-fit candidates. The tables in
// force may come from the remote configuration instead.
class FiguresConfig
{
public:
    FiguresConfig();

    std::vector<FigureConfig> figuresList;

    // None for an identifier that is not in the catalogue. The lookup table is built on the first call.
    const FigureConfig* GetByID(int id) const;

    const std::vector<PredefinedFigure>& FindBestFigureList() const;
    const std::vector<WeightsGroup>& EndlessModeWeights() const;
    const std::vector<WeightsGroup>& QuestModeWeights() const;

    // Read from {"figuresList": [...], "m_findBestFigureList": [...], "m_endlessModeWeights": [...],
    // "m_questModeWeights": [...]}; a repeated shape identifier is a reading error.
    friend void from_json(const nlohmann::json& json, FiguresConfig& config);

private:
    std::vector<PredefinedFigure> m_findBestFigureList;
    std::vector<WeightsGroup> m_endlessModeWeights;
    std::vector<WeightsGroup> m_questModeWeights;

    RemoteJsonOverride<std::vector<PredefinedFigure>> m_resolvedFindBestFigureList;
    RemoteJsonOverride<std::vector<WeightsGroup>> m_resolvedEndlessModeWeights;
    RemoteJsonOverride<std::vector<WeightsGroup>> m_resolvedQuestModeWeights;
    // Indices into figuresList, so that a copy of the catalogue looks up its own shapes.
    mutable std::unordered_map<int, std::size_t> m_lookup;

    void BuildLookup() const;
};

} // namespace bw
