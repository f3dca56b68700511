#include "generation/MaxEdgesCountGenerator.h"

#include "board/FieldState.h"
#include "generation/PlacementSearch.h"
#include "services/ConfigJson.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace bw {

using namespace PlacementSearch;

namespace {

using Masks = std::array<std::uint32_t, FieldState::MAX_SIDE>;

std::uint32_t Bits(std::int32_t mask)
{
    return static_cast<std::uint32_t>(mask);
}

std::size_t Index(int i)
{
    return static_cast<std::size_t>(i);
}

// A figure's cells as row and column masks, and the sides its own cells share.
struct ShapeMasks
{
    explicit ShapeMasks(const FigureConfig& shape) : figure(shape)
    {
        for (const Vec2Int& cell : shape.cells)
        {
            rows[Index(cell.y)] |= std::uint32_t{1} << cell.x;
            columns[Index(cell.x)] |= std::uint32_t{1} << cell.y;
        }
        for (int y = 0; y < shape.SizeY(); ++y)
        {
            const std::uint32_t row = rows[Index(y)];
            sharedSides += std::popcount(row & (row >> 1));
            if (y + 1 < shape.SizeY())
                sharedSides += std::popcount(row & rows[Index(y + 1)]);
        }
    }

    // The sides between its cells and the rest of the field, at most.
    int Perimeter() const { return 4 * static_cast<int>(figure.cells.size()) - 2 * sharedSides; }

    const FigureConfig& figure;
    Masks rows{};
    Masks columns{};
    int sharedSides = 0;
};

// The edge counts that trial placements on a field leave, worked out without making the placements where they
// complete no line: placing a figure on empty cells changes the count by the sum, over its cells, of their empty
// neighbours less their filled ones, less two for each side that two of its own cells share. A placement that
// completes a line is tried on a copy of the field, since the cleared lines change the count anywhere. Nothing is
// placed on the field itself, which matters inside an enclosing trial whose lines are cleared one family at a
// time: there, taking a placement back would also drop the column bits of the cleared rows it covers.
class TrialEdges
{
public:
    explicit TrialEdges(const FieldState& field) : m_field(field), m_edges(field.GetEdgesCount())
    {
        for (int y = 0; y < field.SizeY(); ++y)
        {
            for (int x = 0; x < field.SizeX(); ++x)
            {
                if (field.IsCellEmpty(x, y))
                    m_change[Index(y)][Index(x)] = static_cast<std::int8_t>(EmptyLessFilledNeighbours(x, y));
            }
        }
        for (const std::int32_t row : field.HorizontalLines())
            m_fewestEmptyInARow = std::min(m_fewestEmptyInARow, field.SizeX() - std::popcount(Bits(row)));
        for (const std::int32_t column : field.VerticalLines())
            m_fewestEmptyInAColumn = std::min(m_fewestEmptyInAColumn, field.SizeY() - std::popcount(Bits(column)));
    }

    // Whether some placement of the figure may leave more than the given edge count. Without completing a line
    // none leaves more than the present count plus the figure's perimeter, and a line can be completed only where
    // it has no more empty cells than the figure's box is long.
    bool MayExceed(const ShapeMasks& shape, int edges) const
    {
        return m_edges + shape.Perimeter() > edges || m_fewestEmptyInARow <= shape.figure.SizeX()
            || m_fewestEmptyInAColumn <= shape.figure.SizeY();
    }

    int After(const ShapeMasks& shape, int x, int y) const
    {
        if (CompletesLine(shape, x, y))
            return AfterFullTrial(shape.figure, x, y);
        int change = -2 * shape.sharedSides;
        for (const Vec2Int& cell : shape.figure.cells)
            change += m_change[Index(y + cell.y)][Index(x + cell.x)];
        return m_edges + change;
    }

    const FieldState& Field() const { return m_field; }

private:
    const FieldState& m_field;
    int m_edges;
    std::array<std::array<std::int8_t, FieldState::MAX_SIDE>, FieldState::MAX_SIDE> m_change{};
    int m_fewestEmptyInARow = FieldState::MAX_SIDE;
    int m_fewestEmptyInAColumn = FieldState::MAX_SIDE;

    int EmptyLessFilledNeighbours(int x, int y) const
    {
        int change = 0;
        const auto count = [&](int neighbourX, int neighbourY) {
            if (neighbourX >= 0 && neighbourY >= 0 && neighbourX < m_field.SizeX() && neighbourY < m_field.SizeY())
                change += m_field.IsCellEmpty(neighbourX, neighbourY) ? 1 : -1;
        };
        count(x - 1, y);
        count(x + 1, y);
        count(x, y - 1);
        count(x, y + 1);
        return change;
    }

    // The test of the simulated collapse over the figure's box, as if it were placed.
    bool CompletesLine(const ShapeMasks& shape, int x, int y) const
    {
        const auto rows = m_field.HorizontalLines();
        const auto columns = m_field.VerticalLines();
        const std::uint32_t fullRow = Bits(m_field.HorizontalLineFull());
        const std::uint32_t fullColumn = Bits(m_field.VerticalLineFull());
        for (int row = 0; row < shape.figure.SizeY(); ++row)
        {
            if ((Bits(rows[Index(y + row)]) | (shape.rows[Index(row)] << x)) == fullRow)
                return true;
        }
        for (int column = 0; column < shape.figure.SizeX(); ++column)
        {
            if ((Bits(columns[Index(x + column)]) | (shape.columns[Index(column)] << y)) == fullColumn)
                return true;
        }
        return false;
    }

    int AfterFullTrial(const FigureConfig& figure, int x, int y) const
    {
        FieldState trial(m_field);
        trial.PlaceFigureToBitmap(figure, x, y);
        trial.DoCollapses(x, y, x + figure.SizeX(), y + figure.SizeY());
        return trial.GetEdgesCount();
    }
};

int MaxEdgesCount(const ShapeMasks& shape, const TrialEdges& edges)
{
    int best = MaxEdgesCountGenerator::NOT_PLACEABLE;
    ForEachPlacement(edges.Field(), shape.figure, [&](int x, int y) { best = std::max(best, edges.After(shape, x, y)); });
    return best;
}

} // namespace

BaseGenerator* MaxEdgesCountGenerator::Get(
    const UserData&, SaveData&, FieldState& fieldState, GeneratedFigures& listToFill, BaseGenerator*)
{
    Started();
    std::vector<const FigureConfig*> order = Resolve(figuresList);
    Shuffle(order);
    const Pair pair = FindPair(fieldState, order);
    listToFill.push_back(pair.first);
    listToFill.push_back(pair.second);
    listToFill.push_back(FindThird(fieldState, order));
    return this;
}

int MaxEdgesCountGenerator::GetMaxEdgesCount(const FigureConfig& figure, const FieldState& field)
{
    return MaxEdgesCount(ShapeMasks(figure), TrialEdges(field));
}

MaxEdgesCountGenerator::Pair MaxEdgesCountGenerator::FindPair(
    FieldState& field, const std::vector<const FigureConfig*>& order) const
{
    std::vector<ShapeMasks> shapes;
    shapes.reserve(order.size());
    for (const FigureConfig* figure : order)
        shapes.emplace_back(*figure);
    Pair best;
    int bestEdges = NOT_PLACEABLE;
    try
    {
        for (const FigureConfig* first : order)
        {
            CheckTimeout();
            ForEachPlacement(field, *first, [&](int x, int y) {
                const TrialPlacement trial(field, *first, x, y);
                const TrialEdges edges(field);
                for (const ShapeMasks& second : shapes)
                {
                    if (!edges.MayExceed(second, bestEdges))
                        continue;
                    const int count = MaxEdgesCount(second, edges);
                    if (count > bestEdges)
                    {
                        bestEdges = count;
                        best = {first, &second.figure};
                    }
                }
            });
        }
    }
    catch (const Timeout&)
    {
        Log("timeout");
    }
    return best;
}

const FigureConfig* MaxEdgesCountGenerator::FindThird(
    const FieldState& field, const std::vector<const FigureConfig*>& order) const
{
    const TrialEdges edges(field);
    const FigureConfig* best = nullptr;
    int bestEdges = NOT_PLACEABLE;
    try
    {
        for (const FigureConfig* third : order)
        {
            const int count = MaxEdgesCount(ShapeMasks(*third), edges);
            if (count > bestEdges)
            {
                bestEdges = count;
                best = third;
            }
            CheckTimeout();
        }
    }
    catch (const Timeout&)
    {
        Log("timeout");
    }
    return best;
}

void from_json(const nlohmann::json& json, MaxEdgesCountGenerator& generator)
{
    ReadField(json, "figuresList", generator.figuresList);
}

} // namespace bw
