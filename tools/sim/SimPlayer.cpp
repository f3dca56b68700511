#include "SimPlayer.h"

#include <algorithm>

namespace bw::sim {

SimPlayer::SimPlayer(PlayerKind kind, std::uint64_t seed) : m_kind(kind), m_random(seed)
{
}

std::optional<Move> SimPlayer::Choose(const SimBoard& board, const GeneratedFigures& tray)
{
    CollectMoves(board, tray);
    if (m_moves.empty())
        return std::nullopt;
    if (m_kind == PlayerKind::Greedy)
        return Greediest(m_moves);
    return m_moves[static_cast<std::size_t>(m_random.Range(0, static_cast<int>(m_moves.size())))];
}

void SimPlayer::CollectMoves(const SimBoard& board, const GeneratedFigures& tray)
{
    m_moves.clear();
    for (std::size_t i = 0; i < tray.size(); ++i)
    {
        if (tray[i] == nullptr)
            continue;
        board.Fits(*tray[i], m_fits);
        for (const Placement& placement : m_fits)
            m_moves.push_back({i, placement, SimBoard::Simulate(board.Cells(), placement)});
    }
}

const Move& SimPlayer::Greediest(const std::vector<Move>& moves)
{
    const auto better = [](const Move& a, const Move& b) {
        if (a.outcome.lines != b.outcome.lines)
            return a.outcome.lines > b.outcome.lines;
        return SimBoard::Edges(a.outcome.board) < SimBoard::Edges(b.outcome.board);
    };
    return *std::ranges::min_element(moves, better);
}

} // namespace bw::sim
