#pragma once

#include "generation/BaseGenerator.h"

namespace bw {

class FieldMatrix;
class FindBestFigureGenerator;
class FitOnFieldFigureGenerator;
class PuzzleSolverGenerator;
class RandomFigureGenerator;
struct DifficultyPreset;
struct FiguresGenerationRules;

// Fills a tray by the rules of a difficulty preset for the current score: at most one special generator (a
// line-completing figure or a puzzle), then figures that fit now, then random figures up to three. The generators
// belong to the caller, who keeps them for the life of its game.
class RuleDrivenFill
{
public:
    RuleDrivenFill(FindBestFigureGenerator& findBest, PuzzleSolverGenerator& puzzleSolver,
        FitOnFieldFigureGenerator& fitOnField, RandomFigureGenerator& random);

    // Appends three figures to listToAdd, which arrives empty; an entry is none only when the random generator finds
    // nothing to draw. Without a preset or rule set for the score the tray gets random figures, with an error line.
    void Fill(const DifficultyPreset* preset, int currentScore, const FieldMatrix& fieldMatrix,
        GeneratedFigures& listToAdd) const;

private:
    // Applies the first rule whose chance comes up; returns how many fitting figures are still to be drawn.
    int ApplyFirstRule(const FiguresGenerationRules& rules, const FieldMatrix& fieldMatrix,
        GeneratedFigures& listToAdd) const;
    void Complete(int fitOnFieldCount, int currentScore, const FieldMatrix& fieldMatrix,
        GeneratedFigures& listToAdd) const;

    FindBestFigureGenerator& m_findBest;
    PuzzleSolverGenerator& m_puzzleSolver;
    FitOnFieldFigureGenerator& m_fitOnField;
    RandomFigureGenerator& m_random;
};

} // namespace bw
