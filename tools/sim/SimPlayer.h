#pragma once

#include "SimBoard.h"
#include "SimOptions.h"
#include "engine/Random.h"
#include "generation/BaseGenerator.h"

#include <optional>
#include <vector>

namespace bw::sim {

struct Move
{
    // The tray position of the figure.
    std::size_t figure = 0;
    Placement placement;
    DropOutcome outcome;
};

// A simulated player: chooses which figure of the tray to drop where.
class SimPlayer
{
public:
    SimPlayer(PlayerKind kind, std::uint64_t seed);

    // None when no figure of the tray fits. Tray positions already played are empty entries.
    std::optional<Move> Choose(const SimBoard& board, const GeneratedFigures& tray);

private:
    PlayerKind m_kind;
    RandomStream m_random;
    std::vector<Placement> m_fits;
    std::vector<Move> m_moves;

    void CollectMoves(const SimBoard& board, const GeneratedFigures& tray);
    // Most lines cleared, then fewest edges left; the first such move in tray and scan order.
    static const Move& Greediest(const std::vector<Move>& moves);
};

} // namespace bw::sim
