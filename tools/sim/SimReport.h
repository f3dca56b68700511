#pragma once

#include "SimOptions.h"
#include "SimRecords.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bw::sim {

// The numbers of a run: scores and game lengths, clears and combos, puzzles and revives, the field weights the
// flow saw, and the use and cost of every generator.
class SimReport
{
public:
    SimReport(const SimOptions& options, double generatorBudgetSeconds);

    void Add(GameRecord game) { m_games.push_back(std::move(game)); }
    int GameCount() const { return static_cast<int>(m_games.size()); }

    nlohmann::json ToJson(double wallSeconds) const;
    // The same numbers as ToJson, laid out for reading.
    std::string ToText(double wallSeconds) const;

private:
    const SimOptions& m_options;
    double m_generatorBudget;
    std::vector<GameRecord> m_games;
};

} // namespace bw::sim
