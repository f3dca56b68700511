/*
 * Reads the puzzle solver's candidates and search settings from JSON and throws on settings the
 * search cannot use. The checks run after the fields are read, so a config whose reading failed
 * may already hold the rejected values.
 */
#include "generation/PuzzleSolverGeneratorConfig.h"

#include "services/ConfigJson.h"

#include <algorithm>
#include <numeric>
#include <string>

namespace bw {

namespace {

// Takes a copy because it sorts, while the caller's order must survive.
bool IsPermutation(std::vector<int> indices)
{
    std::sort(indices.begin(), indices.end());
    std::vector<int> expected(indices.size());
    std::iota(expected.begin(), expected.end(), 0);
    // Sorted, {2, 0, 1} equals 0, 1, 2 and passes; {0, 0, 2} and {1, 2, 3} do not.
    return indices == expected;
}

void CheckSearchSettings(int iterations, const std::vector<PuzzleSolverGeneratorConfig::OrderList>& orderLists)
{
    if (iterations != 1 && iterations != 2)
        throw JsonReadError("m_puzzleSolverIterations", "expected 1 or 2, got " + std::to_string(iterations));
    if (orderLists.empty())
        throw JsonReadError("m_orderLists", "expected at least one order list");
    for (std::size_t i = 0; i < orderLists.size(); ++i)
    {
        // An empty list would pass as a permutation, so it is tested separately.
        if (orderLists[i].list.empty() || !IsPermutation(orderLists[i].list))
        {
            throw JsonReadError(
                "m_orderLists[" + std::to_string(i) + "].list", "expected a permutation of 0 ... n - 1");
        }
    }
}

} // namespace

void from_json(const nlohmann::json& json, PuzzleSolverGeneratorConfig::OrderList& orderList)
{
    ReadField(json, "list", orderList.list);
}

void from_json(const nlohmann::json& json, PuzzleSolverGeneratorConfig& config)
{
    ReadField(json, "figuresToSolveList", config.figuresToSolveList);
    ReadField(json, "notFitFiguresList", config.notFitFiguresList);
    ReadField(json, "m_puzzleSolverIterations", config.m_puzzleSolverIterations);
    ReadField(json, "m_orderLists", config.m_orderLists);
    CheckSearchSettings(config.m_puzzleSolverIterations, config.m_orderLists);
}

} // namespace bw
