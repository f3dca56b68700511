/*
 * Validates a figure catalogue as it is read from JSON and looks shapes up by identifier.
 * from_json fills the shape list and the three tables, then CheckCatalogue indexes the shapes,
 * tests their cells, compares the rotation twins and looks for the required shapes, in that order
 * because later tests rely on earlier ones. A broken rule ends the read with a JsonReadError. The
 * table getters hand the asset tables to their remote overrides.
 */
#include "board/FiguresConfig.h"

#include "board/FieldState.h"
#include "services/ConfigJson.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <string>

namespace bw {

namespace {

struct RequiredShape
{
    int ID;
    // Completes the error text, as in "there is no shape 5, the rescue figure of a revive".
    const char* Role;
};

// The shapes that the field weight and the revive take from the catalogue by identifier.
constexpr RequiredShape REQUIRED_SHAPES[] = {
    {FieldState::VERTICAL_LINE_ID, "the vertical line"},
    {FiguresConfig::REVIVE_FIGURE_ID, "the rescue figure of a revive"},
    {FieldState::BOX_ID, "the box"},
    {FieldState::HORIZONTAL_LINE_ID, "the horizontal line"},
};

// Never returns, so code after a failed check may rely on the rule; CheckRotationTwin dereferences
// twin on that ground.
[[noreturn]] void RejectShape(std::size_t index, const std::string& reason)
{
    throw JsonReadError(fmt::format("figuresList[{0}]", index), reason);
}

// Gives a mask of count ones: LowBits(3) is (1 << 3) - 1 = 7. The count must stay below 32, since
// a shift by the full width is undefined.
std::uint32_t LowBits(int count)
{
    return (std::uint32_t{1} << count) - 1u;
}

// Placement scans positions from 0 and takes a cell's field position as position plus offset, and the undo of a
// simulated collapse needs a cell in every row and column of the box: cells must start at (0, 0) and leave no
// line of the box empty.
void CheckCells(const FigureConfig& figure, std::size_t index)
{
    // Refused first, because an empty list would leave the four limits below at their starting
    // extremes.
    if (figure.cells.empty())
        RejectShape(index, fmt::format("shape {0} has no cells", figure.ID));
    int left = std::numeric_limits<int>::max();
    int top = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();
    int bottom = std::numeric_limits<int>::min();
    for (const Vec2Int& cell : figure.cells)
    {
        left = std::min(left, cell.x);
        top = std::min(top, cell.y);
        right = std::max(right, cell.x);
        bottom = std::max(bottom, cell.y);
    }
    // With both minimums at 0 no coordinate is negative, which the shifts and row indices further
    // down need.
    if (left != 0 || top != 0)
        RejectShape(index, fmt::format("the cells of shape {0} start at ({1}, {2}), not at (0, 0)", figure.ID, left, top));
    // Must precede the loop below, where cell.y indexes an array of MAX_SIDE rows.
    if (right >= FieldState::MAX_SIDE || bottom >= FieldState::MAX_SIDE)
        RejectShape(index, fmt::format("shape {0} is larger than any field", figure.ID));

    std::array<std::uint32_t, FieldState::MAX_SIDE> rows{};
    std::uint32_t columns = 0;
    for (const Vec2Int& cell : figure.cells)
    {
        const std::uint32_t bit = std::uint32_t{1} << cell.x;
        if ((rows[static_cast<std::size_t>(cell.y)] & bit) != 0)
            RejectShape(index, fmt::format("shape {0} lists the cell ({1}, {2}) twice", figure.ID, cell.x, cell.y));
        rows[static_cast<std::size_t>(cell.y)] |= bit;
        columns |= bit;
    }
    // Cells in columns 0 and 2 give 0b101 against LowBits(3) = 0b111. The run of low ones in 0b101
    // has length 1, so column 1 is reported.
    if (columns != LowBits(right + 1))
    {
        const int emptyColumn = std::countr_one(columns);
        RejectShape(index, fmt::format("shape {0} has no cell in column {1} of its box", figure.ID, emptyColumn));
    }
    // Rows past bottom hold no cells by definition, so the search must stop at bottom + 1.
    const auto emptyRow = std::find(rows.begin(), rows.begin() + bottom + 1, 0u);
    if (emptyRow != rows.begin() + bottom + 1)
        RejectShape(index, fmt::format("shape {0} has no cell in row {1} of its box", figure.ID, emptyRow - rows.begin()));
}

// Cell (cx, cy) of a shape turned a quarter turn clockwise on screen is cell (width of the turn - 1 - cy, cx).
bool IsQuarterTurn(const FigureConfig& figure, const FigureConfig& turn)
{
    if (turn.cells.size() != figure.cells.size())
        return false;
    // Equal counts and distinct cells, which CheckCells has ensured, make this one-way search
    // enough to prove the sets equal. A line (0, 0), (0, 1), (0, 2) against a twin 3 wide maps to
    // (2, 0), (1, 0), (0, 0).
    return std::all_of(figure.cells.begin(), figure.cells.end(),
        [&turn](const Vec2Int& cell)
        {
            const Vec2Int turned{turn.SizeX() - 1 - cell.y, cell.x};
            return std::find(turn.cells.begin(), turn.cells.end(), turned) != turn.cells.end();
        });
}

} // namespace

FiguresConfig::FiguresConfig()
    : m_resolvedFindBestFigureList(&VormelGameConfig::findBestFiguresList)
    , m_resolvedEndlessModeWeights(&VormelGameConfig::endlessModeFigureWeights)
    , m_resolvedQuestModeWeights(&VormelGameConfig::questModeFigureWeights)
{
}

// The pointer refers into figuresList, so changing that vector can invalidate it.
const FigureConfig* FiguresConfig::GetByID(int id) const
{
    if (m_lookup.size() != figuresList.size())
        BuildLookup();
    const auto found = m_lookup.find(id);
    return found == m_lookup.end() ? nullptr : &figuresList[found->second];
}

void FiguresConfig::BuildLookup() const
{
    m_lookup.clear();
    for (std::size_t i = 0; i < figuresList.size(); ++i)
    {
        // For the IDs 4, 7, 4 this throws at index 2 and leaves two entries for three shapes, so
        // the next GetByID sees unequal sizes, rebuilds and throws again.
        if (!m_lookup.emplace(figuresList[i].ID, i).second)
            RejectShape(i, fmt::format("the ID {0} is used by two shapes", figuresList[i].ID));
    }
}

void FiguresConfig::CheckCatalogue() const
{
    // Called outright because GetByID compares sizes alone: a second read with as many shapes
    // would keep the old indices.
    BuildLookup();
    for (std::size_t i = 0; i < figuresList.size(); ++i)
        CheckCells(figuresList[i], i);
    // A separate loop, since a twin may stand later in the list and its cells must be checked
    // before the comparison.
    for (std::size_t i = 0; i < figuresList.size(); ++i)
        CheckRotationTwin(figuresList[i], i);
    for (const RequiredShape& required : REQUIRED_SHAPES)
    {
        if (GetByID(required.ID) == nullptr)
            throw JsonReadError("figuresList", fmt::format("there is no shape {0}, {1}", required.ID, required.Role));
    }
}

void FiguresConfig::CheckRotationTwin(const FigureConfig& figure, std::size_t index) const
{
    if (!figure.CanRotate())
        return;
    const FigureConfig* twin = GetByID(figure.rotatedFigureID);
    if (twin == nullptr)
    {
        RejectShape(index,
            fmt::format("the rotation twin {1} of shape {0} is not in the catalogue", figure.ID, figure.rotatedFigureID));
    }
    if (!IsQuarterTurn(figure, *twin))
    {
        RejectShape(index,
            fmt::format("the rotation twin {1} of shape {0} is not the shape turned a quarter turn clockwise", figure.ID,
                figure.rotatedFigureID));
    }
}

const std::vector<PredefinedFigure>& FiguresConfig::FindBestFigureList() const
{
    return m_resolvedFindBestFigureList.Resolve(m_findBestFigureList);
}

const std::vector<WeightsGroup>& FiguresConfig::EndlessModeWeights() const
{
    return m_resolvedEndlessModeWeights.Resolve(m_endlessModeWeights);
}

const std::vector<WeightsGroup>& FiguresConfig::QuestModeWeights() const
{
    return m_resolvedQuestModeWeights.Resolve(m_questModeWeights);
}

// The fields are read straight into config before the check, so a config whose read threw should
// be discarded.
void from_json(const nlohmann::json& json, FiguresConfig& config)
{
    ReadField(json, "figuresList", config.figuresList);
    ReadField(json, "m_findBestFigureList", config.m_findBestFigureList);
    ReadField(json, "m_endlessModeWeights", config.m_endlessModeWeights);
    ReadField(json, "m_questModeWeights", config.m_questModeWeights);
    // A catalogue without its shapes (or without the ones the game deals by identifier) is no catalogue.
    config.CheckCatalogue();
}

} // namespace bw
