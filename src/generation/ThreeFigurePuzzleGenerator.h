#pragma once

#include "board/PredefinedFigure.h"
#include "generation/BaseGenerator.h"

#include <nlohmann/json_fwd.hpp>

#include <span>
#include <vector>

namespace bw {

// A three-figure puzzle: a large figure that does not fit and two figures that complete no line on their own but,
// placed one after the other, clear lines so that the large one fits. Of the solutions found, one of those that
// clear the fewest lines is given.
class ThreeFigurePuzzleGenerator : public BaseGenerator
{
public:
    struct Solution
    {
        const FigureConfig* main = nullptr;
        const FigureConfig* first = nullptr;
        const FigureConfig* second = nullptr;
        // The lines that the second figure completes.
        int collapsesCount = 0;
    };

    std::vector<PredefinedFigure> figuresList;
    BaseGenerator* fallbackGenerator = nullptr;

    // Honours fallbackOverride in place of fallbackGenerator, and adds 1 to saveData.PuzzleCount when it gives a
    // puzzle.
    BaseGenerator* Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
        GeneratedFigures& listToFill, BaseGenerator* fallbackOverride) override;

    // Read from {"figuresList": [{"id": 7}, ...]}; the fallback is linked by the generator factory.
    friend void from_json(const nlohmann::json& json, ThreeFigurePuzzleGenerator& generator);

private:
    using Figures = std::vector<const FigureConfig*>;

    // The figure can be placed somewhere and completes a line nowhere.
    static bool CanBeSolution(FieldState& field, const FigureConfig& figure);
    // The first solution, in candidate and position order, that makes room for the large figure; layer is the
    // number of figures still to place before the one that must complete lines.
    bool FindSolve(const FigureConfig& largeFigure, FieldState& fieldState, Solution& solution,
        std::span<const FigureConfig* const> solutionFigures, int layer) const;
    // Each large figure's first solution, keeping those that clear the fewest lines, until the budget runs out.
    std::vector<Solution> FindFewestLinesSolutions(
        FieldState& fieldState, const Figures& large, const Figures& candidates) const;
    BaseGenerator* GiveToFallback(BaseGenerator& fallback, const UserData& userData, SaveData& saveData,
        FieldState& fieldState, GeneratedFigures& listToFill, const char* reason) const;
};

} // namespace bw
