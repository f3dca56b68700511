#pragma once

#include "board/FigureConfig.h"
#include "generation/RandomFigureGenerator.h"
#include "modes/quest/QuestLevelConfig.h"

#include <cstdint>
#include <map>
#include <vector>

namespace bw {

class GameConfig;

namespace testing {

// A simple greedy player of one quest level, on the board rules alone (no screens): the level's predefined figures
// are dealt first, then weighted random figures from the level's weights, figures of a gem level may carry a gem,
// and gems count when their lines clear. Each drop takes the move that collects the most gems still needed, then
// clears the most lines, then leaves the fewest edges; it revives never, so it plays worse than the game allows.
class QuestLevelBot
{
public:
    QuestLevelBot(const GameConfig& gameConfig, const QuestLevelConfig& level);

    // One attempt from the level's start, with the engine's generator seeded by seed; whether it won within maxDrops.
    bool Play(std::uint64_t seed, int maxDrops);

private:
    struct TrayFigure
    {
        const FigureConfig* Figure = nullptr;
        // The cell that carries a gem, -1 for none.
        int GemIndex = -1;
        int GemKind = -1;
    };

    struct Move
    {
        std::size_t TrayIndex = 0;
        int X = 0;
        int Y = 0;
        int NeededGems = 0;
        int Lines = 0;
        int Edges = 0;
    };

    const GameConfig& m_gameConfig;
    const QuestLevelConfig& m_level;
    RandomFigureGenerator m_random;

    std::vector<int> m_cells;
    std::vector<TrayFigure> m_tray;
    std::map<int, int> m_collected;
    int m_score = 0;
    int m_predefinedUsed = 0;

    int SizeX() const { return m_level.Data().FieldSizeX; }
    int SizeY() const { return m_level.Data().FieldSizeY; }
    int& Cell(std::vector<int>& cells, int x, int y) const { return cells[Index(x, y)]; }
    int Cell(const std::vector<int>& cells, int x, int y) const { return cells[Index(x, y)]; }
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(x + y * SizeX()); }

    void Deal();
    void AddGems();
    std::vector<int> NeededGemKinds() const;
    bool Won() const;
    bool Fits(const FigureConfig& figure, int x, int y) const;
    // The field after the drop, before its full lines clear.
    std::vector<int> Placed(const TrayFigure& entry, int x, int y) const;
    // Clears the full rows and columns of cells; returns the number of lines and adds their gems to collected.
    int ClearLines(std::vector<int>& cells, std::map<int, int>& collected) const;
    int Edges(const std::vector<int>& cells) const;
    bool FindBestMove(Move& best) const;
    void Drop(const Move& move);
};

} // namespace testing
} // namespace bw
