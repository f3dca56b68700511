#pragma once

#include "SimBoard.h"
#include "SimOptions.h"
#include "SimPlayer.h"
#include "SimRecords.h"
#include "generation/IGenerationFlow.h"

#include <memory>

namespace bw {
class EndlessModeGenerationFlow;
class GameConfig;
class HeadlessApp;
class SaveData;
class UserData;
} // namespace bw

namespace bw::sim {

// One classic game as the classic controller runs it: deal, drop, score, clear, deal again when the tray is empty,
// revive when the rules allow it, and end when nothing fits.
class SimGame
{
public:
    SimGame(const SimOptions& options, GameConfig& gameConfig, HeadlessApp& app, UserData& user, SaveData& save,
        SimBoard& board, SimPlayer& player, std::unique_ptr<IGenerationFlow> flow);

    // Plays to the end; the record lacks the game's place in the career.
    GameRecord Play();

private:
    const SimOptions& m_options;
    GameConfig& m_gameConfig;
    HeadlessApp& m_app;
    UserData& m_user;
    SaveData& m_save;
    SimBoard& m_board;
    SimPlayer& m_player;
    std::unique_ptr<IGenerationFlow> m_flow;
    const EndlessModeGenerationFlow* m_adaptiveFlow;
    GeneratedFigures m_tray;
    GameRecord m_record;

    void Start();
    void Drop(const Move& move);
    void Deal();
    bool TryRevive();
    void Finish();
    // Points as the controller credits them, with the best score following.
    void Credit(int points);
    bool CanRevive() const;
    bool IsTrayEmpty() const;
    // Times one request and records which generators served it.
    void Request(bool revive);
    void DescribeRequest(RequestRecord& request) const;
};

} // namespace bw::sim
