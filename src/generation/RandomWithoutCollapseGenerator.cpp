/*
 * Takes a ready set from the fallback generator and swaps in figures that fit the field without
 * being able to complete a line. Each slot sees the field with the earlier replacements already
 * standing on it, and a figure used once is gone from the pool. A slot for which no candidate
 * qualifies keeps the fallback's figure.
 */
#include "generation/RandomWithoutCollapseGenerator.h"

#include "board/FieldState.h"
#include "generation/PlacementSearch.h"
#include "services/ConfigJson.h"

#include <fmt/format.h>

#include <optional>

namespace bw {

using namespace PlacementSearch;

BaseGenerator* RandomWithoutCollapseGenerator::Get(const UserData& userData, SaveData& saveData,
    FieldState& fieldState, GeneratedFigures& listToFill, BaseGenerator*)
{
    Started();
    // The replacements are placed for good on this copy, so the caller's field does not receive
    // them.
    FieldState field(fieldState);
    Fallback(fallbackGenerator).Get(userData, saveData, fieldState, listToFill, nullptr);
    std::vector<const FigureConfig*> pool = Resolve(figuresList);
    int replaced = 0;
    for (std::size_t slot = 0; slot < SET_SIZE && slot < listToFill.size(); ++slot)
    {
        Shuffle(pool);
        replaced += PlaceFirstWithoutCollapse(field, pool, listToFill[slot]) ? 1 : 0;
    }
    Log(fmt::format("{0} items replaced", replaced));
    return this;
}

bool RandomWithoutCollapseGenerator::PlaceFirstWithoutCollapse(
    FieldState& field, std::vector<const FigureConfig*>& pool, const FigureConfig*& slot)
{
    for (auto candidate = pool.begin(); candidate != pool.end(); ++candidate)
    {
        const FigureConfig& figure = **candidate;
        std::optional<Vec2Int> lastPosition;
        const bool completesLine = ForEachPlacementByRows(field, figure, [&](int x, int y) {
            const TrialPlacement trial(field, figure, x, y);
            if (trial.CompletedLines() > 0)
                return true;
            // Overwritten at each position, so it ends as the last one scanned; if it stays empty,
            // the figure fits nowhere.
            lastPosition = Vec2Int{x, y};
            return false;
        });
        if (completesLine || !lastPosition)
            continue;
        slot = &figure;
        // The erase invalidates candidate, but figure refers to the config behind the pointer and
        // stays usable below.
        pool.erase(candidate);
        field.PlaceFigureToBitmap(figure, lastPosition->x, lastPosition->y);
        return true;
    }
    return false;
}

void from_json(const nlohmann::json& json, RandomWithoutCollapseGenerator& generator)
{
    ReadField(json, "figuresList", generator.figuresList);
}

} // namespace bw
