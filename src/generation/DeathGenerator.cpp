/*
 * Builds a set around a figure that is blocked now but fits once another one clears lines. Get
 * shuffles the configured figures, splits them by whether they fit, and lets TryToFindFigures
 * search the pairs by trial placement on the field state. The fallback generator runs first in
 * either case: it supplies the third figure on success and the whole set on failure.
 */
#include "generation/DeathGenerator.h"

#include "board/FieldState.h"
#include "engine/Random.h"
#include "generation/PlacementSearch.h"
#include "services/ConfigJson.h"

namespace bw {

using namespace PlacementSearch;

BaseGenerator* DeathGenerator::Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
    GeneratedFigures& listToFill, BaseGenerator*)
{
    Started();
    Figures order = Resolve(figuresList);
    // Both lists below keep this shuffled order, so the search, which stops at its first pair,
    // does not favour the figures listed first.
    Shuffle(order);
    BaseGenerator& fallback = Fallback(fallbackGenerator);
    GeneratedFigures fallbackSet;
    fallback.Get(userData, saveData, fieldState, fallbackSet, nullptr);

    Figures notFit;
    Figures fit;
    for (const FigureConfig* figure : order)
        (fieldState.CanFitOnField(*figure) ? fit : notFit).push_back(figure);

    bool found = false;
    if (!notFit.empty() && !fit.empty())
    {
        // The list gets figures only once a pair is found, so a timeout leaves no half-added pair
        // ahead of the fallback set.
        try
        {
            found = TryToFindFigures(fieldState, notFit, fit, listToFill);
        }
        catch (const Timeout&)
        {
            Log("timeout");
        }
    }
    if (found)
    {
        const int pick = Random::Range(0, static_cast<int>(fallbackSet.size()));
        if (!fallbackSet.empty())
            listToFill.push_back(fallbackSet[static_cast<std::size_t>(pick)]);
        return this;
    }
    listToFill.insert(listToFill.end(), fallbackSet.begin(), fallbackSet.end());
    Log("failed, return fallback " + fallback.Name());
    return &fallback;
}

bool DeathGenerator::TryToFindFigures(
    FieldState& fieldState, const Figures& notFit, const Figures& fit, GeneratedFigures& listToFill) const
{
    for (const FigureConfig* blocked : notFit)
    {
        for (const FigureConfig* clearing : fit)
        {
            CheckTimeout();
            // The blocked figure must be tested while trial is alive, to see the field with the
            // lines cleared. Placements that complete no line only take up cells, so they are
            // ruled out first.
            const bool makesRoom = ForEachPlacement(fieldState, *clearing, [&](int x, int y) {
                const TrialPlacement trial(fieldState, *clearing, x, y);
                return trial.CompletedLines() > 0 && fieldState.CanFitOnField(*blocked);
            });
            if (makesRoom)
            {
                listToFill.push_back(blocked);
                listToFill.push_back(clearing);
                return true;
            }
        }
    }
    return false;
}

void from_json(const nlohmann::json& json, DeathGenerator& generator)
{
    ReadField(json, "figuresList", generator.figuresList);
}

} // namespace bw
