#pragma once

#include "board/FigureConfig.h"
#include "board/PredefinedFigure.h"
#include "board/WeightsGroup.h"
#include "services/RemoteJsonOverride.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace bw {

// The catalogue of every figure shape, with the design-time weight tables and best-fit candidates. The tables in
// force may come from the remote configuration instead.
class FiguresConfig
{
public:
    // The one-cell shape that a revive deals twice.
    static constexpr int REVIVE_FIGURE_ID = 5;

    FiguresConfig();

    std::vector<FigureConfig> figuresList;

    // None for an identifier that is not in the catalogue. The lookup table is built on the first call; a repeated
    // identifier fails then (JsonReadError).
    const FigureConfig* GetByID(int id) const;

    // Each is resolved on the first read, from its remote key or else the asset value, and kept for the process.
    const std::vector<PredefinedFigure>& FindBestFigureList() const;
    const std::vector<WeightsGroup>& EndlessModeWeights() const;
    const std::vector<WeightsGroup>& QuestModeWeights() const;

    // Read from {"figuresList": [...], "m_findBestFigureList": [...], "m_endlessModeWeights": [...],
    // "m_questModeWeights": [...]}. A catalogue that breaks what the game relies on is a reading error naming the
    // shape: a repeated identifier; a shape without cells, with a cell listed twice, with cells that do not start
    // at column 0 and row 0, with an empty row or column in its bounding box, or larger than any field; a rotation
    // twin that is missing or is not the shape turned a quarter turn clockwise; no vertical line, rescue figure,
    // box or horizontal line.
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
    void CheckCatalogue() const;
    void CheckRotationTwin(const FigureConfig& figure, std::size_t index) const;
};

} // namespace bw
