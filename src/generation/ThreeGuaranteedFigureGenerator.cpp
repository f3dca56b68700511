/*
 * Looks for three figures that can stand on the field together, and hands over to the fallback if
 * it finds none in time. One random trio from the main list gets a single attempt; after that,
 * trios of the second list are tried in order. Both routes first drop figures that do not fit
 * alone and then use the same recursive placement check.
 */
#include "generation/ThreeGuaranteedFigureGenerator.h"

#include "board/FieldState.h"
#include "engine/Random.h"
#include "generation/PlacementSearch.h"
#include "services/ConfigJson.h"

#include <algorithm>
#include <array>

namespace bw {

using namespace PlacementSearch;

namespace {

using Trio = std::array<const FigureConfig*, BaseGenerator::SET_SIZE>;

} // namespace

BaseGenerator* ThreeGuaranteedFigureGenerator::Get(const UserData& userData, SaveData& saveData,
    FieldState& fieldState, GeneratedFigures& listToFill, BaseGenerator*)
{
    Started();
    BaseGenerator& fallback = Fallback(fallbackGenerator);
    try
    {
        // The list is appended to only after a trio has passed, so a timeout in the middle of the
        // search leaves it unchanged for the fallback.
        if (TryRandomMainTrio(fieldState, listToFill) || TrySecondListTrios(fieldState, listToFill))
            return this;
    }
    catch (const Timeout&)
    {
        Log("timeout");
    }
    fallback.Get(userData, saveData, fieldState, listToFill, nullptr);
    Log("failed, return fallback");
    return &fallback;
}

// Tries positions for the figure at index and, with it held there, recurses for the next one. If
// the rest cannot be placed, the hold ends and the next position is tried. index must be below
// figures.size().
bool ThreeGuaranteedFigureGenerator::CanPlaceAllFigures(
    FieldState& fieldState, std::span<const FigureConfig* const> figures, std::size_t index) const
{
    CheckTimeout();
    const FigureConfig& figure = *figures[index];
    const bool isLast = index + 1 == figures.size();
    return ForEachPlacement(fieldState, figure, [&](int x, int y) {
        // Nothing comes after the last figure, so any position for it settles the question and it
        // need not be held.
        if (isLast)
            return true;
        const HeldPlacement placed(fieldState, figure, x, y);
        return CanPlaceAllFigures(fieldState, figures, index + 1);
    });
}

bool ThreeGuaranteedFigureGenerator::TryRandomMainTrio(FieldState& fieldState, GeneratedFigures& listToFill) const
{
    Figures main = Fitting(fieldState, mainFiguresList);
    // Each draw below removes an entry, so fewer than SET_SIZE would leave nothing for a later
    // draw.
    if (main.size() < SET_SIZE)
        return false;
    Trio trio{};
    for (const FigureConfig*& drawn : trio)
    {
        const auto pick = main.begin() + Random::Range(0, static_cast<int>(main.size()));
        drawn = *pick;
        main.erase(pick);
    }
    if (!CanPlaceAllFigures(fieldState, trio, 0))
        return false;
    listToFill.insert(listToFill.end(), trio.begin(), trio.end());
    Log("success with first list");
    return true;
}

bool ThreeGuaranteedFigureGenerator::TrySecondListTrios(FieldState& fieldState, GeneratedFigures& listToFill) const
{
    const Figures second = Fitting(fieldState, secondFiguresList);
    const std::size_t count = second.size();
    for (std::size_t a = 0; a < count; ++a)
    {
        for (std::size_t b = 0; b < count; ++b)
        {
            for (std::size_t c = 0; c < count; ++c)
            {
                // Compares list positions, not shapes, so a figure listed twice may appear twice
                // in a trio. A list of fewer than three fitting figures yields no trio.
                if (b == a || c == a || c == b)
                    continue;
                const Trio trio{second[a], second[b], second[c]};
                if (!CanPlaceAllFigures(fieldState, trio, 0))
                    continue;
                listToFill.insert(listToFill.end(), trio.begin(), trio.end());
                Log("success with second list");
                return true;
            }
        }
    }
    return false;
}

ThreeGuaranteedFigureGenerator::Figures ThreeGuaranteedFigureGenerator::Fitting(
    const FieldState& fieldState, const std::vector<PredefinedFigure>& figures) const
{
    Figures fitting = Resolve(figures);
    // A figure that cannot fit alone cannot fit beside others either, so dropping it here saves
    // whole branches of the recursive search.
    std::erase_if(fitting, [&fieldState](const FigureConfig* figure) { return !fieldState.CanFitOnField(*figure); });
    return fitting;
}

void from_json(const nlohmann::json& json, ThreeGuaranteedFigureGenerator& generator)
{
    ReadField(json, "mainFiguresList", generator.mainFiguresList);
    ReadField(json, "secondFiguresList", generator.secondFiguresList);
}

} // namespace bw
