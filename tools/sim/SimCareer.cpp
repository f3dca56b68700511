#include "SimCareer.h"

#include "SimGame.h"
#include "engine/Random.h"
#include "generation/EndlessModeGenerationFlow.h"
#include "generation/OldEndlessModeGenerationFlow.h"
#include "platform/headless/HeadlessApp.h"
#include "services/GameConfig.h"

namespace bw::sim {

namespace {

// Spreads one seed over independent streams: the player's moves, the engine's generator and the way choices.
std::uint64_t Mix(std::uint64_t seed, std::uint64_t stream)
{
    std::uint64_t z = seed + 0x9E3779B97F4A7C15u * (stream + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

} // namespace

SimCareer::SimCareer(
    const SimOptions& options, GameConfig& gameConfig, HeadlessApp& app, SimBoard& board, int career)
    : m_options(options)
    , m_gameConfig(gameConfig)
    , m_app(app)
    , m_save("EndlessModeSaveData")
    , m_board(board)
    , m_player(options.player, Mix(options.seed, static_cast<std::uint64_t>(career) * 3))
    , m_waySeeds(Mix(options.seed, static_cast<std::uint64_t>(career) * 3 + 1))
{
    Random::InitState(Mix(options.seed, static_cast<std::uint64_t>(career) * 3 + 2));
}

GameRecord SimCareer::PlayGame(int gameInCareer)
{
    // The classic game sizes its record before it makes the flow, whose scratch field takes those sizes.
    m_save.SizeX = SimBoard::SIDE;
    m_save.SizeY = SimBoard::SIDE;
    std::unique_ptr<IGenerationFlow> flow;
    if (m_options.flow == FlowChoice::Adaptive)
        flow = std::make_unique<EndlessModeGenerationFlow>(m_user, m_save, m_gameConfig, [this] { return m_waySeeds(); });
    else
        flow = std::make_unique<OldEndlessModeGenerationFlow>(
            m_save, m_gameConfig, m_gameConfig.endlessModeDifficultyProgressConfig.GetPreset());

    GameRecord record = SimGame(m_options, m_gameConfig, m_app, m_user, m_save, m_board, m_player, std::move(flow)).Play();
    record.gameInCareer = gameInCareer;
    return record;
}

} // namespace bw::sim
