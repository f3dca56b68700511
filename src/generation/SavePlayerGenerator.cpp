/*
 * Builds a fixed pattern of figures around one that is searched for: each candidate is tried at
 * its possible positions, and the one that can leave the fewest edges on the field goes in the
 * middle. The search works on the caller's field through trial placements and stops when the time
 * budget started by Get runs out.
 */
#include "generation/SavePlayerGenerator.h"

#include "board/FieldState.h"
#include "generation/PlacementSearch.h"
#include "services/ConfigJson.h"

#include <limits>

namespace bw {

using namespace PlacementSearch;

BaseGenerator* SavePlayerGenerator::Get(
    const UserData&, SaveData&, FieldState& fieldState, GeneratedFigures& listToFill, BaseGenerator*)
{
    Started();
    const FigureConfig* tidiest = FindTidiest(fieldState);
    const FigureConfig* other = Resolve(otherFigure);
    // With no candidate found, the set is otherFigure three times.
    listToFill.insert(listToFill.end(), {other, tidiest != nullptr ? tidiest : other, other});
    return this;
}

const FigureConfig* SavePlayerGenerator::FindTidiest(FieldState& field) const
{
    const FigureConfig* best = nullptr;
    int fewestEdges = std::numeric_limits<int>::max();
    try
    {
        for (const FigureConfig* figure : Resolve(figuresList))
        {
            CheckTimeout();
            ForEachPlacement(field, *figure, [&](int x, int y) {
                // The trial has to be in scope while the edges are counted, so that they include
                // the figure.
                const TrialPlacement trial(field, *figure, x, y);
                const int edges = field.GetEdgesCount();
                // Strictly fewer, so on a tie the earlier candidate stays.
                if (edges < fewestEdges)
                {
                    fewestEdges = edges;
                    best = figure;
                }
            });
        }
    }
    catch (const Timeout&)
    {
        // The best figure found before the timeout is still returned.
        Log("timeout");
    }
    return best;
}

void from_json(const nlohmann::json& json, SavePlayerGenerator& generator)
{
    ReadField(json, "figuresList", generator.figuresList);
    ReadField(json, "otherFigure", generator.otherFigure);
}

} // namespace bw
