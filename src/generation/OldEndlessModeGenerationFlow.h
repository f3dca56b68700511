#pragma once

#include "generation/FindBestFigureGenerator.h"
#include "generation/FitOnFieldFigureGenerator.h"
#include "generation/IGenerationFlow.h"
#include "generation/PuzzleSolverGenerator.h"
#include "generation/RandomFigureGenerator.h"
#include "generation/RuleDrivenFill.h"

namespace bw {

class GameConfig;
class SaveData;
struct DifficultyPreset;

// The older classic flow: the rule-driven fill of the classic difficulty preset on the live field, with the tray
// turned by a random number of places so that the special figure of a rule does not always come first.
class OldEndlessModeGenerationFlow final : public IGenerationFlow
{
public:
    // difficultyPreset is the preset the classic game chose at its start; without one the fill deals random figures.
    OldEndlessModeGenerationFlow(SaveData& saveData, GameConfig& gameConfig, const DifficultyPreset* difficultyPreset);

    void Get(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd) override;
    // The one-cell shape twice and one figure that fits now.
    void GetForRevive(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd) override;
    // The older flow rates nobody, so it keeps no history.
    void SaveHistoryItem() override {}

private:
    SaveData& m_saveData;
    GameConfig& m_gameConfig;
    const DifficultyPreset* m_difficultyPreset;
    RandomFigureGenerator m_figureGenerator;
    FitOnFieldFigureGenerator m_fitOnFieldFigureGenerator;
    FindBestFigureGenerator m_findBestFigureGenerator;
    PuzzleSolverGenerator m_puzzleSolverGenerator;
    RuleDrivenFill m_fill;

    // Moves the last figure to the front 0, 1 or 2 times.
    static void Rotate(GeneratedFigures& figures);
};

} // namespace bw
