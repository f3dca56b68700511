/*
 * Deals through the rule-driven fill, using the preset, the saved score and the field, and then
 * turns the list. A revive bypasses the fill and takes two copies of one fixed shape plus the fit
 * generator's pick.
 */
#include "generation/OldEndlessModeGenerationFlow.h"

#include "engine/Random.h"
#include "persistence/SaveData.h"
#include "services/GameConfig.h"

#include <algorithm>

namespace bw {

// Members are built in the order the class declares them, so m_fill has to stay declared after the
// four generators it is given.
OldEndlessModeGenerationFlow::OldEndlessModeGenerationFlow(
    SaveData& saveData, GameConfig& gameConfig, const DifficultyPreset* difficultyPreset)
    : m_saveData(saveData)
    , m_gameConfig(gameConfig)
    , m_difficultyPreset(difficultyPreset)
    , m_figureGenerator(gameConfig, gameConfig.figuresConfig.EndlessModeWeights())
    , m_fitOnFieldFigureGenerator(gameConfig, gameConfig.figuresConfig.EndlessModeWeights())
    , m_findBestFigureGenerator(gameConfig)
    , m_puzzleSolverGenerator(gameConfig)
    , m_fill(m_findBestFigureGenerator, m_puzzleSolverGenerator, m_fitOnFieldFigureGenerator, m_figureGenerator)
{
}

void OldEndlessModeGenerationFlow::Get(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd)
{
    m_fill.Fill(m_difficultyPreset, m_saveData.Score, fieldMatrix, listToAdd);
    Rotate(listToAdd);
}

void OldEndlessModeGenerationFlow::GetForRevive(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd)
{
    const FigureConfig* cell = m_gameConfig.figuresConfig.GetByID(FiguresConfig::REVIVE_FIGURE_ID);
    listToAdd.insert(listToAdd.end(), {cell, cell});
    m_fitOnFieldFigureGenerator.Get(fieldMatrix, m_saveData.Score, listToAdd, 1);
    Rotate(listToAdd);
}

void OldEndlessModeGenerationFlow::Rotate(GeneratedFigures& figures)
{
    // On an empty list rbegin() + 1 would step past the end.
    if (figures.empty())
        return;
    // The upper bound is exclusive, so this draws 0, 1 or 2.
    const int turns = Random::Range(0, 3);
    // One turn makes A B C into C A B, a second makes it B C A.
    for (int i = 0; i < turns; ++i)
        std::rotate(figures.rbegin(), figures.rbegin() + 1, figures.rend());
}

} // namespace bw
