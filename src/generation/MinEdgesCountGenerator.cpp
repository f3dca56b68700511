/*
 * Starts from the set the fallback deals, then visits the slots in m_indices and overwrites each
 * with the figure GetResult picks on a private copy of the field. Each pick is put on that copy
 * before the next slot is searched, so a later pick builds on the earlier ones. A time-out ends
 * the walk but keeps the slots already replaced.
 */
#include "generation/MinEdgesCountGenerator.h"

#include "board/FieldState.h"
#include "generation/PlacementSearch.h"
#include "services/ConfigJson.h"

#include <fmt/format.h>

#include <algorithm>

namespace bw {

using namespace PlacementSearch;

BaseGenerator* MinEdgesCountGenerator::Get(const UserData& userData, SaveData& saveData, FieldState& fieldState,
    GeneratedFigures& listToFill, BaseGenerator*)
{
    Started();
    Fallback(fallbackGenerator).Get(userData, saveData, fieldState, listToFill, nullptr);
    FieldState field(fieldState);
    const std::vector<const FigureConfig*> candidates = Resolve(figuresList);
    int changed = 0;
    try
    {
        for (const int slot : m_indices)
        {
            // The budget is checked between slots only, so a slot's search that has begun runs to
            // its end.
            CheckTimeout();
            const std::optional<Result> result = GetResult(field, candidates);
            const auto index = static_cast<std::size_t>(slot);
            // Without a qualifying placement the slot keeps the fallback's figure and the copy
            // stays as it was.
            if (!result || index >= listToFill.size())
                continue;
            listToFill[index] = result->figure;
            field.PlaceFigureToBitmap(*result->figure, result->x, result->y);
            ++changed;
        }
    }
    catch (const Timeout&)
    {
        Log("timeout");
    }
    Log(fmt::format("{0} items changed", changed));
    return this;
}

std::optional<MinEdgesCountGenerator::Result> MinEdgesCountGenerator::GetResult(
    FieldState& state, std::span<const FigureConfig* const> figures)
{
    const int edgesBefore = state.GetEdgesCount();
    std::optional<Result> withoutLines;
    std::optional<Result> withLines;
    for (const FigureConfig* figure : figures)
    {
        ForEachPlacement(state, *figure, [&](int x, int y) {
            // Has to be gone before the next position is tested, or the scan would find the
            // figure's own cells taken.
            const HeldPlacement placed(state, *figure, x, y);
            const int lines = CountCompletedLines(state, *figure, x, y);
            const int edges = state.GetEdgesCount();
            std::optional<Result>& best = lines > 0 ? withLines : withoutLines;
            // The comparison is strict, so on a tie the earlier figure and position stay: after 18
            // edges another 18 changes nothing, 17 does.
            if (best ? edges < best->edgesCount : edges <= edgesBefore)
                best = Result{figure, edges, x, y};
        });
    }
    // A placement that completes lines wins even with more edges: 16 edges with a line beat 12
    // without.
    return withLines ? withLines : withoutLines;
}

void from_json(const nlohmann::json& json, MinEdgesCountGenerator& generator)
{
    ReadField(json, "figuresList", generator.figuresList);
    ReadField(json, "m_indices", generator.m_indices);
    const auto isSlot = [](int index) { return index >= 0 && index < static_cast<int>(BaseGenerator::SET_SIZE); };
    const std::vector<int>& indices = generator.m_indices;
    if (indices.size() != BaseGenerator::SET_SIZE || !std::all_of(indices.begin(), indices.end(), isSlot))
        throw JsonReadError("m_indices", "expected three slot indexes from 0 to 2");
}

} // namespace bw
