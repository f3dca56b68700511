/*
 * Reads the tutorial's steps and hand timings from JSON and tests whether the steps can be played
 * through on a board of a given size. The test is a dry run: one TutorialBoard is carried from
 * step to step, taking first the step's field items and then its figure, so a step is judged
 * against what the earlier ones left behind. The first problem found ends the run and is returned
 * as text. Reading and testing are separate, so a file that loads well can still hold steps that
 * fail.
 */
#include "menu/TutorialConfig.h"

#include "board/FiguresConfig.h"
#include "board/RectTypeExt.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "services/ConfigJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace bw {

namespace {

// The occupancy of the field as the steps follow one another: each step's items come in, its figure lands on its
// targets and the full lines go.
class TutorialBoard
{
public:
    TutorialBoard(int sizeX, int sizeY)
        : m_sizeX(sizeX), m_sizeY(sizeY), m_filled(static_cast<std::size_t>(sizeX * sizeY), false)
    {
    }

    bool Contains(Vec2Int cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < m_sizeX && cell.y < m_sizeY; }
    // Neither this nor Fill checks bounds, so a cell taken from the data must pass Contains first.
    // On a board 8 wide, (8, 0) would give index 8, which is the cell (0, 1).
    bool IsFilled(Vec2Int cell) const { return m_filled[Index(cell)]; }
    void Fill(Vec2Int cell) { m_filled[Index(cell)] = true; }

    void ClearFullLines()
    {
        // Full rows and columns are both collected before a cell is emptied. A cell where two full
        // lines cross counts for both; clearing the row at once would leave a gap in the column
        // and keep it from being found.
        std::vector<int> rows;
        std::vector<int> columns;
        for (int y = 0; y < m_sizeY; ++y)
            if (IsLineFull({0, y}, {1, 0}, m_sizeX))
                rows.push_back(y);
        for (int x = 0; x < m_sizeX; ++x)
            if (IsLineFull({x, 0}, {0, 1}, m_sizeY))
                columns.push_back(x);
        for (int y : rows)
            for (int x = 0; x < m_sizeX; ++x)
                m_filled[Index({x, y})] = false;
        for (int x : columns)
            for (int y = 0; y < m_sizeY; ++y)
                m_filled[Index({x, y})] = false;
    }

private:
    std::size_t Index(Vec2Int cell) const { return static_cast<std::size_t>(cell.x + cell.y * m_sizeX); }

    // Walks length cells from start: {0, y} with step {1, 0} is row y, {x, 0} with step {0, 1} is
    // column x.
    bool IsLineFull(Vec2Int start, Vec2Int step, int length) const
    {
        for (int i = 0; i < length; ++i)
            if (!IsFilled({start.x + step.x * i, start.y + step.y * i}))
                return false;
        return true;
    }

    int m_sizeX;
    int m_sizeY;
    std::vector<bool> m_filled;
};

bool IsTarget(const TutorialStepState& step, Vec2Int cell)
{
    return std::find(step.targetPositions.begin(), step.targetPositions.end(), cell) != step.targetPositions.end();
}

// The figure covers the targets when, moved to the targets' top-left corner, each of its cells is a target and
// there are as many targets as cells (catalogue shapes start at column 0 and row 0 and list no cell twice).
bool CoversTargets(const FigureConfig& figure, const TutorialStepState& step)
{
    // The empty test also guards front() below. A target listed twice fails the match, because the
    // distinct targets are then fewer than the figure's cells.
    if (step.targetPositions.size() != figure.cells.size() || step.targetPositions.empty())
        return false;
    // The smallest x and the smallest y are taken separately, so the corner need not be a target.
    // Targets (4, 6) and (3, 7) give the corner (3, 6), from which figure cells (1, 0) and (0, 1)
    // reach both.
    Vec2Int corner = step.targetPositions.front();
    for (const Vec2Int& target : step.targetPositions)
        corner = {std::min(corner.x, target.x), std::min(corner.y, target.y)};
    return std::all_of(figure.cells.begin(), figure.cells.end(),
        [&](const Vec2Int& cell) { return IsTarget(step, {corner.x + cell.x, corner.y + cell.y}); });
}

std::optional<std::string> AddStepItems(const TutorialStepState& step, std::size_t index, TutorialBoard& board,
    int sizeX, int sizeY)
{
    const std::size_t cellCount = static_cast<std::size_t>(sizeX * sizeY);
    // Must come before the loop, which indexes step.field up to cellCount.
    if (step.field.size() != cellCount)
        return fmt::format("step {0} has {1} field cells for a board of {2}", index, step.field.size(), cellCount);
    for (std::size_t i = 0; i < cellCount; ++i)
    {
        const int kind = step.field[i];
        if (kind == NO_RECT_TYPE)
            continue;
        // The inverse of x + y * width: on a board 8 wide, index 59 is the cell (3, 7).
        const Vec2Int cell{static_cast<int>(i) % sizeX, static_cast<int>(i) / sizeX};
        if (!RectTypeExt::IsOrdinary(kind))
            return fmt::format("step {0}: cell ({1}, {2}) holds {3}, not an ordinary colour", index, cell.x, cell.y, kind);
        if (board.IsFilled(cell))
            return fmt::format("step {0}: cell ({1}, {2}) still holds an item of the step before", index, cell.x, cell.y);
        board.Fill(cell);
    }
    return std::nullopt;
}

std::optional<std::string> DropStepFigure(const TutorialStepState& step, std::size_t index, TutorialBoard& board,
    const FiguresConfig& figures)
{
    const FigureConfig* figure = figures.GetByID(step.figure);
    if (figure == nullptr)
        return fmt::format("step {0}: there is no figure with id {1}", index, step.figure);
    if (!CoversTargets(*figure, step))
        return fmt::format("step {0}: the targets are not the cells of figure {1} at one position", index, step.figure);
    for (const Vec2Int& target : step.targetPositions)
    {
        // Contains is asked first because IsFilled would index outside the board for a target
        // beyond the edge.
        if (!board.Contains(target) || board.IsFilled(target))
            return fmt::format("step {0}: target ({1}, {2}) is not an empty cell", index, target.x, target.y);
    }
    for (const Vec2Int& target : step.targetPositions)
        board.Fill(target);
    // Lines go only after the whole figure has landed, so a line completed by its last cell counts
    // and the next step's items meet the cleared board.
    board.ClearFullLines();
    return std::nullopt;
}

} // namespace

TutorialConfig TutorialConfig::LoadAsset()
{
    return ReadFile(Application::AssetsPath() / ASSET_FILE);
}

TutorialConfig TutorialConfig::ReadFile(const std::filesystem::path& file)
{
    std::ifstream stream(file);
    if (!stream)
    {
        Log::Error("The tutorial asset {0} cannot be read: the file cannot be opened", file.string());
        return {};
    }
    // An exception from parsing or conversion ends in the handler, which returns a fresh empty
    // config and not a partly filled one.
    try
    {
        return ReadValue<TutorialConfig>(nlohmann::json::parse(stream));
    }
    catch (const std::exception& error)
    {
        Log::Error("The tutorial asset {0} cannot be read: {1}", file.string(), error.what());
        return {};
    }
}

std::optional<std::string> TutorialConfig::FindProblem(const FiguresConfig& figures, int sizeX, int sizeY) const
{
    // This also turns down the empty config that ReadFile gives for an unreadable file.
    if (steps.empty())
        return "the tutorial has no steps";
    TutorialBoard board(sizeX, sizeY);
    for (std::size_t i = 0; i < steps.size(); ++i)
    {
        // Items come before the figure, as in play: a target that the same step's field has filled
        // is then reported as not empty.
        if (auto problem = AddStepItems(steps[i], i, board, sizeX, sizeY))
            return problem;
        if (auto problem = DropStepFigure(steps[i], i, board, figures))
            return problem;
    }
    return std::nullopt;
}

void from_json(const nlohmann::json& json, TutorialConfig& config)
{
    // The timings stand beside the steps in the JSON but are stored in the nested hand struct.
    ReadField(json, "steps", config.steps);
    ReadField(json, "delayBeforeMove", config.hand.delayBeforeMove);
    ReadField(json, "moveTime", config.hand.moveTime);
    ReadField(json, "delayAfterMove", config.hand.delayAfterMove);
    ReadField(json, "moveSpeedCurve", config.hand.moveSpeedCurve);
}

} // namespace bw
