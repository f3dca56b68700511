#pragma once

#include "board/PredefinedFigure.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace bw {

// Candidates and search settings of the puzzle solver.
class PuzzleSolverGeneratorConfig
{
public:
    // A permutation of the indices of a field side: the order in which columns or rows are tried.
    struct OrderList
    {
        std::vector<int> list;
    };

    std::vector<PredefinedFigure> figuresToSolveList;
    std::vector<PredefinedFigure> notFitFiguresList;

    // How many small figures a solution holds: 1 or 2.
    int PuzzleSolverIterations() const { return m_puzzleSolverIterations; }
    const std::vector<OrderList>& OrderLists() const { return m_orderLists; }

    // Read from {"figuresToSolveList": [...], "notFitFiguresList": [...], "m_puzzleSolverIterations": 2,
    // "m_orderLists": [{"list": [...]}]}. The tray holds three figures, so a solution has one or two small ones:
    // any other count is a reading error, and so are no order list at all and an order list that is not a
    // permutation of 0 ... n - 1.
    friend void from_json(const nlohmann::json& json, PuzzleSolverGeneratorConfig& config);

private:
    int m_puzzleSolverIterations = 2;
    std::vector<OrderList> m_orderLists;
};

void from_json(const nlohmann::json& json, PuzzleSolverGeneratorConfig::OrderList& orderList);

} // namespace bw
