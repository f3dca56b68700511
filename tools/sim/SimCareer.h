#pragma once

#include "SimBoard.h"
#include "SimOptions.h"
#include "SimPlayer.h"
#include "SimRecords.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"

#include <random>

namespace bw {
class GameConfig;
class HeadlessApp;
} // namespace bw

namespace bw::sim {

// One simulated player: plays classic games one after the other with the real flows, generators and scoring rules,
// keeping the user record and the classic save record in memory from game to game, so that the adaptive flow's
// rating follows the player's history and best score. The app's manual clock is the play time the forced-puzzle
// timers count; the generators' time budget runs on real time.
class SimCareer
{
public:
    // The board is the worker's, shared by the careers it plays one after the other.
    SimCareer(const SimOptions& options, GameConfig& gameConfig, HeadlessApp& app, SimBoard& board, int career);

    GameRecord PlayGame(int gameInCareer);

private:
    const SimOptions& m_options;
    GameConfig& m_gameConfig;
    HeadlessApp& m_app;
    UserData m_user;
    SaveData m_save;
    SimBoard& m_board;
    SimPlayer m_player;
    // Seeds the adaptive flow's way choices, so that a run is repeated exactly with the same seed.
    std::mt19937_64 m_waySeeds;
};

} // namespace bw::sim
