/*
 * Builds a puzzle in which the player must place two figures to make room for a third. Get sorts
 * the configured figures into ones too large for the field and ones that fit without completing a
 * line, then searches pairs of the latter for each large figure. One of the solutions that clear
 * the fewest lines is picked at random. If either group is empty or the search finds nothing, the
 * fallback fills the list and is returned in place of this generator.
 */
#include "generation/ThreeFigurePuzzleGenerator.h"

#include "board/FieldState.h"
#include "engine/Random.h"
#include "generation/PlacementSearch.h"
#include "persistence/SaveData.h"
#include "services/ConfigJson.h"

#include <fmt/format.h>

#include <limits>

namespace bw {

using namespace PlacementSearch;

BaseGenerator* ThreeFigurePuzzleGenerator::Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
    GeneratedFigures& listToFill, BaseGenerator* fallbackOverride)
{
    Started();
    BaseGenerator& fallback = fallbackOverride != nullptr ? *fallbackOverride : Fallback(fallbackGenerator);
    Figures large;
    Figures candidates;
    for (const FigureConfig* figure : Resolve(figuresList))
    {
        // A figure that fits but can complete a line by itself joins neither group, as it would
        // solve the puzzle too early.
        if (!fieldState.CanFitOnField(*figure))
            large.push_back(figure);
        else if (CanBeSolution(fieldState, *figure))
            candidates.push_back(figure);
    }
    if (large.empty() || candidates.empty())
        return GiveToFallback(fallback, userData, saveData, fieldState, listToFill, "failed, return fallback ");

    const std::vector<Solution> solutions = FindFewestLinesSolutions(fieldState, large, candidates);
    if (solutions.empty())
    {
        return GiveToFallback(
            fallback, userData, saveData, fieldState, listToFill, "failed, no solutions, return fallback ");
    }

    const int pick = Random::Range(0, static_cast<int>(solutions.size()));
    Log(fmt::format("success, find {0} solutions, pick random with index {1}", solutions.size(), pick));
    const Solution& solution = solutions[static_cast<std::size_t>(pick)];
    listToFill.insert(listToFill.end(), {solution.main, solution.first, solution.second});
    ++saveData.PuzzleCount;
    return this;
}

bool ThreeFigurePuzzleGenerator::CanBeSolution(FieldState& field, const FigureConfig& figure)
{
    // Tells a figure with no position at all from one that fits but completes nothing; both leave
    // completesLine false.
    bool placed = false;
    const bool completesLine = ForEachPlacement(field, figure, [&](int x, int y) {
        placed = true;
        const TrialPlacement trial(field, figure, x, y);
        return trial.CompletedLines() > 0;
    });
    return placed && !completesLine;
}

// Searches depth first with backtracking. Starting at layer 1, figure A is held on the field while
// layer 0 tries figures after it. If B then completes 2 lines and the large figure fits, layer 0
// stores B as second with collapsesCount 2, and layer 1 stores A as first on the way back. The
// same list serves both layers, so A and B may be the same figure.
bool ThreeFigurePuzzleGenerator::FindSolve(const FigureConfig& largeFigure, FieldState& fieldState,
    Solution& solution, std::span<const FigureConfig* const> solutionFigures, int layer) const
{
    for (const FigureConfig* candidate : solutionFigures)
    {
        CheckTimeout();
        const bool solved = ForEachPlacement(fieldState, *candidate, [&](int x, int y) {
            if (layer == 0)
            {
                const TrialPlacement trial(fieldState, *candidate, x, y);
                // The room for the large figure is tested while the trial stands, so the field
                // includes the effect of the lines just completed.
                if (trial.CompletedLines() == 0 || !fieldState.CanFitOnField(largeFigure))
                    return false;
                solution.collapsesCount = trial.CompletedLines();
                solution.second = candidate;
                return true;
            }
            // The inner block ends the held placement as soon as the deeper search returns, before
            // the next position is tried.
            bool solvedDeeper = false;
            {
                const HeldPlacement placed(fieldState, *candidate, x, y);
                solvedDeeper = FindSolve(largeFigure, fieldState, solution, solutionFigures, layer - 1);
            }
            if (solvedDeeper)
                (layer == 1 ? solution.first : solution.second) = candidate;
            return solvedDeeper;
        });
        if (solved)
            return true;
    }
    return false;
}

std::vector<ThreeFigurePuzzleGenerator::Solution> ThreeFigurePuzzleGenerator::FindFewestLinesSolutions(
    FieldState& fieldState, const Figures& large, const Figures& candidates) const
{
    std::vector<Solution> solutions;
    solutions.reserve(large.size());
    int fewestLines = std::numeric_limits<int>::max();
    try
    {
        for (const FigureConfig* largeFigure : large)
        {
            Solution solution;
            if (!FindSolve(*largeFigure, fieldState, solution, candidates, 1))
                continue;
            solution.main = largeFigure;
            // A better solution discards the earlier ones and an equal one joins them: line counts
            // 3, 1, 1, 2 leave the two solutions with 1.
            if (solution.collapsesCount < fewestLines)
            {
                solutions.clear();
                fewestLines = solution.collapsesCount;
            }
            if (solution.collapsesCount == fewestLines)
                solutions.push_back(solution);
        }
    }
    catch (const Timeout&)
    {
        // A timeout ends the search but keeps the solutions gathered so far, so a puzzle can still
        // be given.
        Log(fmt::format("timeout. solutions.Count = {0}", solutions.size()));
    }
    return solutions;
}

BaseGenerator* ThreeFigurePuzzleGenerator::GiveToFallback(BaseGenerator& fallback, const UserData& userData,
    SaveData& saveData, FieldState& fieldState, GeneratedFigures& listToFill, const char* reason) const
{
    // An override is not passed on, so the fallback works with its own settings.
    fallback.Get(userData, saveData, fieldState, listToFill, nullptr);
    Log(reason + fallback.Name());
    return &fallback;
}

void from_json(const nlohmann::json& json, ThreeFigurePuzzleGenerator& generator)
{
    ReadField(json, "figuresList", generator.figuresList);
}

} // namespace bw
