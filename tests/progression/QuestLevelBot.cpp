/*
 * Plays a quest level by greedy search on the bare field, so that tests can measure how often it
 * is won. Play resets the state and then repeats two steps until the goal is met, the drops are
 * used up or nothing fits: FindBestMove tries the tray's figures on copies of the field, and Drop
 * makes the chosen move on the real one. Drop also adds the score, collects gems and deals again
 * once the tray is empty. Field, tray, gems and score are members shared by these steps.
 */
#include "progression/QuestLevelBot.h"

#include "board/FiguresConfig.h"
#include "board/RectTypeExt.h"
#include "board/TurnScoring.h"
#include "engine/Random.h"
#include "services/ConfigJson.h"
#include "services/GameConfig.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <tuple>

namespace bw::testing {

namespace {

constexpr std::size_t TRAY_SIZE = 3;

// The level's own weights apply only if the flag is set and the text is not empty. Text that is
// not valid JSON makes the parse throw, and so the bot's constructor too.
std::vector<WeightsGroup> LevelWeights(const GameConfig& gameConfig, const QuestLevelData& level)
{
    if (level.UseCustomFiguresWeightsList && !level.CustomWeightsList.empty())
        return ReadValue<std::vector<WeightsGroup>>(nlohmann::json::parse(level.CustomWeightsList));
    return gameConfig.figuresConfig.QuestModeWeights();
}

} // namespace

QuestLevelBot::QuestLevelBot(const GameConfig& gameConfig, const QuestLevelConfig& level)
    : m_gameConfig(gameConfig), m_level(level), m_random(gameConfig, LevelWeights(gameConfig, level.Data()))
{
}

bool QuestLevelBot::Play(std::uint64_t seed, int maxDrops)
{
    // Must come before Deal, which already draws random numbers; otherwise the first tray would
    // depend on the attempt before.
    Random::InitState(seed);
    const QuestLevelData& data = m_level.Data();
    m_cells = data.Field.empty() ? std::vector<int>(static_cast<std::size_t>(SizeX() * SizeY()), NO_RECT_TYPE)
                                 : data.Field;
    m_collected.clear();
    m_score = 0;
    m_predefinedUsed = 0;
    m_tray.clear();
    Deal();
    // The goal is tested before each drop and once more after the loop, so a win on the last
    // permitted drop counts.
    for (int drops = 0; drops < maxDrops && !Won(); ++drops)
    {
        Move move;
        if (!FindBestMove(move))
            return false;
        Drop(move);
    }
    return Won();
}

// Predefined figures first, three at a time; a deal they leave short is completed with random figures; then the
// deal is rotated by 0, 1 or 2 places, as the quest controller deals.
void QuestLevelBot::Deal()
{
    const auto& predefined = m_level.Data().PredefinedFigures;
    m_tray.clear();
    // m_predefinedUsed runs on from deal to deal: of four predefined figures the first deal takes
    // three, and the second takes the last one and adds two random ones.
    while (m_predefinedUsed < static_cast<int>(predefined.size()) && m_tray.size() < TRAY_SIZE)
    {
        const int id = predefined[static_cast<std::size_t>(m_predefinedUsed++)].id;
        m_tray.push_back({m_gameConfig.figuresConfig.GetByID(id)});
    }
    while (m_tray.size() < TRAY_SIZE)
        m_tray.push_back({m_random.Get(m_score)});
    // Moves the last places of the tray to the front: a draw of 1 turns A B C into C A B.
    std::rotate(m_tray.begin(), m_tray.end() - Random::Range(0, static_cast<int>(TRAY_SIZE)), m_tray.end());
    if (m_level.Data().LevelType == QuestLevelType::Gems && m_level.Data().AddGemsInFigures)
        AddGems();
}

void QuestLevelBot::AddGems()
{
    const std::vector<int> needed = NeededGemKinds();
    if (needed.empty())
        return;
    for (TrayFigure& entry : m_tray)
    {
        if (entry.Figure == nullptr)
            continue;
        const int cells = static_cast<int>(entry.Figure->cells.size());
        // The draw lies between 1 and 100, so a chance of 100 adds a gem to every figure of more
        // than one cell and a chance of 0 to none.
        if (cells <= 1 || m_level.Data().AddGemInFigureChance < Random::Range(1, 101))
            continue;
        entry.GemKind = needed[static_cast<std::size_t>(Random::Range(0, static_cast<int>(needed.size())))];
        entry.GemIndex = Random::Range(0, cells);
    }
}

// A kind not collected yet has no map entry and counts as 0. Without gem goals the list is empty,
// which Won takes as a win on a level that is not a score level.
std::vector<int> QuestLevelBot::NeededGemKinds() const
{
    std::vector<int> needed;
    if (!m_level.Gems())
        return needed;
    for (const QuestLevelData::GemCount& goal : *m_level.Gems())
    {
        const auto collected = m_collected.find(static_cast<int>(goal.gem));
        if ((collected == m_collected.end() ? 0 : collected->second) < goal.count)
            needed.push_back(static_cast<int>(goal.gem));
    }
    return needed;
}

bool QuestLevelBot::Won() const
{
    if (m_level.Data().LevelType == QuestLevelType::Score)
        return m_score >= m_level.TargetScore();
    return NeededGemKinds().empty();
}

bool QuestLevelBot::Fits(const FigureConfig& figure, int x, int y) const
{
    return std::all_of(figure.cells.begin(), figure.cells.end(),
        [&](const Vec2Int& cell)
        {
            // The bounds are tested before Cell because Index does not check them: an x equal to
            // SizeX() would read the first cell of the next row.
            const int cellX = x + cell.x;
            const int cellY = y + cell.y;
            return cellX < SizeX() && cellY < SizeY() &&
                Cell(m_cells, cellX, cellY) == NO_RECT_TYPE;
        });
}

std::vector<int> QuestLevelBot::Placed(const TrayFigure& entry, int x, int y) const
{
    std::vector<int> cells = m_cells;
    const auto& figureCells = entry.Figure->cells;
    for (std::size_t i = 0; i < figureCells.size(); ++i)
    {
        // A GemIndex of -1 matches no cell, so a figure without a gem is placed all blue.
        const bool gem = static_cast<int>(i) == entry.GemIndex;
        Cell(cells, x + figureCells[i].x, y + figureCells[i].y) =
            gem ? entry.GemKind : static_cast<int>(RectType::OrdinaryBlue);
    }
    return cells;
}

int QuestLevelBot::ClearLines(std::vector<int>& cells, std::map<int, int>& collected) const
{
    // Lines are marked first and emptied last. A cell where a full row and a full column cross
    // must still be filled when the column is tested, and its gem must count once.
    std::vector<bool> cleared(cells.size(), false);
    int lines = 0;
    for (int y = 0; y < SizeY(); ++y)
    {
        bool full = true;
        for (int x = 0; x < SizeX() && full; ++x)
            full = Cell(cells, x, y) != NO_RECT_TYPE;
        for (int x = 0; x < SizeX() && full; ++x)
            cleared[Index(x, y)] = true;
        lines += full ? 1 : 0;
    }
    for (int x = 0; x < SizeX(); ++x)
    {
        bool full = true;
        for (int y = 0; y < SizeY() && full; ++y)
            full = Cell(cells, x, y) != NO_RECT_TYPE;
        for (int y = 0; y < SizeY() && full; ++y)
            cleared[Index(x, y)] = true;
        lines += full ? 1 : 0;
    }
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        if (!cleared[i])
            continue;
        if (RectTypeExt::IsGem(cells[i]))
            ++collected[cells[i]];
        cells[i] = NO_RECT_TYPE;
    }
    return lines;
}

// Counts neighbouring pairs with one cell filled and one empty, looking only right and down so
// that no pair counts twice. The border adds nothing: on an otherwise empty field a lone cell in
// the middle gives 4, in a corner 2.
int QuestLevelBot::Edges(const std::vector<int>& cells) const
{
    int edges = 0;
    for (int y = 0; y < SizeY(); ++y)
    {
        for (int x = 0; x < SizeX(); ++x)
        {
            const bool filled = Cell(cells, x, y) != NO_RECT_TYPE;
            if (x + 1 < SizeX() && filled != (Cell(cells, x + 1, y) != NO_RECT_TYPE))
                ++edges;
            if (y + 1 < SizeY() && filled != (Cell(cells, x, y + 1) != NO_RECT_TYPE))
                ++edges;
        }
    }
    return edges;
}

bool QuestLevelBot::FindBestMove(Move& best) const
{
    const std::vector<int> needed = NeededGemKinds();
    bool found = false;
    // Tuples compare from left to right, so one more line beats any saving in edges: (0, 1, -20)
    // ranks above (0, 0, -4).
    const auto rank = [](const Move& move) { return std::make_tuple(move.NeededGems, move.Lines, -move.Edges); };
    for (std::size_t i = 0; i < m_tray.size(); ++i)
    {
        const TrayFigure& entry = m_tray[i];
        if (entry.Figure == nullptr)
            continue;
        for (int y = 0; y + entry.Figure->SizeY() <= SizeY(); ++y)
        {
            for (int x = 0; x + entry.Figure->SizeX() <= SizeX(); ++x)
            {
                if (!Fits(*entry.Figure, x, y))
                    continue;
                std::vector<int> cells = Placed(entry, x, y);
                std::map<int, int> collected;
                Move move{i, x, y, 0, ClearLines(cells, collected), 0};
                for (const int kind : needed)
                    move.NeededGems += collected[kind];
                move.Edges = Edges(cells);
                // Only a strictly better move replaces the best, so ties go to the first one
                // found, by tray place, then y, then x.
                if (!found || rank(move) > rank(best))
                    best = move;
                found = true;
            }
        }
    }
    return found;
}

void QuestLevelBot::Drop(const Move& move)
{
    TrayFigure& entry = m_tray[move.TrayIndex];
    m_cells = Placed(entry, move.X, move.Y);
    m_score += TurnScoring::PlacementPoints(static_cast<int>(entry.Figure->cells.size()));
    entry = {};
    // Placement points alone can reach the target, and the attempt then ends before lines clear or
    // new figures are dealt.
    if (m_level.Data().LevelType == QuestLevelType::Score && Won())
        return;
    const int lines = ClearLines(m_cells, m_collected);
    m_score += TurnScoring::LineScore(m_gameConfig.scoreConfig.QuestModeScoreConfig().scoreForLine, lines);
    // Dealing comes after the clearing, so AddGems no longer hands out a kind whose goal this drop
    // has just met.
    if (std::all_of(m_tray.begin(), m_tray.end(), [](const TrayFigure& figure) { return figure.Figure == nullptr; }))
        Deal();
}

} // namespace bw::testing
