/*
 * Fills the tray in stages, each taking only the room the previous one left. A preset's rules for
 * the score may trigger one special generator, then fitting figures are requested, and random
 * figures close the remaining gap. Missing rules skip straight to the last stage. The class keeps
 * only references to its generators, so they must outlive it.
 */
#include "generation/RuleDrivenFill.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "generation/DifficultyPreset.h"
#include "generation/FindBestFigureGenerator.h"
#include "generation/FitOnFieldFigureGenerator.h"
#include "generation/PuzzleSolverGenerator.h"
#include "generation/RandomFigureGenerator.h"

#include <algorithm>

namespace bw {

namespace {

constexpr int PERCENT = 100;

} // namespace

RuleDrivenFill::RuleDrivenFill(FindBestFigureGenerator& findBest, PuzzleSolverGenerator& puzzleSolver,
    FitOnFieldFigureGenerator& fitOnField, RandomFigureGenerator& random)
    : m_findBest(findBest), m_puzzleSolver(puzzleSolver), m_fitOnField(fitOnField), m_random(random)
{
}

void RuleDrivenFill::Fill(const DifficultyPreset* preset, int currentScore, const FieldMatrix& fieldMatrix,
    GeneratedFigures& listToAdd) const
{
    const FiguresGenerationRules* rules = preset == nullptr ? nullptr : preset->GetRules(currentScore);
    if (rules == nullptr)
    {
        Log::Error("There are no generation rules for score {0}, the tray gets random figures", currentScore);
        Complete(0, currentScore, fieldMatrix, listToAdd);
        return;
    }
    Complete(ApplyFirstRule(*rules, fieldMatrix, listToAdd), currentScore, fieldMatrix, listToAdd);
}

int RuleDrivenFill::ApplyFirstRule(const FiguresGenerationRules& rules, const FieldMatrix& fieldMatrix,
    GeneratedFigures& listToAdd) const
{
    int fitOnFieldCount = rules.fitOnFieldFiguresCount;
    // Each rule gets its own roll, made only when the earlier ones failed, so order matters: with
    // chances 30 and 50 the second rule applies in 70% of 50%, or 35%, of cases. A chance of 100
    // always applies and 0 never does.
    const auto applied = std::find_if(rules.rulesList.begin(), rules.rulesList.end(),
        [](const FiguresGenerationRule& rule) { return Random::Range(0, PERCENT) < rule.chance; });
    if (applied == rules.rulesList.end())
        return fitOnFieldCount;
    switch (applied->type)
    {
    case FiguresGenerationRuleType::PuzzleSolver:
        m_puzzleSolver.Get(fieldMatrix, listToAdd);
        break;
    case FiguresGenerationRuleType::FindBestFigure:
        if (const FigureConfig* figure = m_findBest.Get(fieldMatrix))
        {
            listToAdd.push_back(figure);
            // The best figure uses up one of the fitting places. With a count of 2 it leaves 1, so
            // Complete requests one fitting figure and the third place goes to a random one.
            --fitOnFieldCount;
        }
        break;
    }
    return fitOnFieldCount;
}

void RuleDrivenFill::Complete(int fitOnFieldCount, int currentScore, const FieldMatrix& fieldMatrix,
    GeneratedFigures& listToAdd) const
{
    if (listToAdd.size() >= BaseGenerator::SET_SIZE)
        return;
    // The size check above must come first, because the subtraction is unsigned and would wrap for
    // an overfull list.
    const int missing = static_cast<int>(BaseGenerator::SET_SIZE - listToAdd.size());
    m_fitOnField.Get(fieldMatrix, currentScore, listToAdd, std::min(fitOnFieldCount, missing));
    // Also covers a fitting stage that added fewer than asked. An empty result is appended too, so
    // the loop still ends.
    while (listToAdd.size() < BaseGenerator::SET_SIZE)
        listToAdd.push_back(m_random.Get(currentScore));
}

} // namespace bw
