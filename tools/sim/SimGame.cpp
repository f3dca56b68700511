#include "SimGame.h"

#include "board/FieldState.h"
#include "board/TurnScoring.h"
#include "engine/Log.h"
#include "generation/EndlessModeGenerationFlow.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "platform/headless/HeadlessApp.h"
#include "services/GameConfig.h"

#include <algorithm>
#include <bit>
#include <chrono>

namespace bw::sim {

namespace {

// Log lines kept per game and level, enough to tell what went wrong without flooding the report.
constexpr std::size_t LOG_LINES_KEPT = 20;

void Keep(std::vector<std::string>& lines, const LogCapture& log, LogLevel level)
{
    for (const LogRecord& line : log.Records())
    {
        if (line.Level == level && lines.size() < LOG_LINES_KEPT)
            lines.push_back(line.Message);
    }
}

} // namespace

SimGame::SimGame(const SimOptions& options, GameConfig& gameConfig, HeadlessApp& app, UserData& user, SaveData& save,
    SimBoard& board, SimPlayer& player, std::unique_ptr<IGenerationFlow> flow)
    : m_options(options)
    , m_gameConfig(gameConfig)
    , m_app(app)
    , m_user(user)
    , m_save(save)
    , m_board(board)
    , m_player(player)
    , m_flow(std::move(flow))
    , m_adaptiveFlow(dynamic_cast<const EndlessModeGenerationFlow*>(m_flow.get()))
{
}

GameRecord SimGame::Play()
{
    const LogCapture log;
    Start();
    bool revivedJustNow = false;
    while (true)
    {
        if (m_save.CurrentTurn >= m_options.maxDrops)
        {
            m_record.capped = true;
            break;
        }
        const std::optional<Move> move = m_player.Choose(m_board, m_tray);
        if (move)
        {
            Drop(*move);
            revivedJustNow = false;
            continue;
        }
        // A rescue set that does not fit leaves the player without a move.
        if (revivedJustNow || !TryRevive())
            break;
        revivedJustNow = true;
    }
    Finish();
    Keep(m_record.errors, log, LogLevel::Error);
    Keep(m_record.warnings, log, LogLevel::Warning);
    return std::move(m_record);
}

void SimGame::Start()
{
    m_save.BestScoreOnStart = m_user.BestEndlessModeScore.Value();
    m_board.Clear();
    m_record.levelAtStart = m_adaptiveFlow != nullptr ? m_adaptiveFlow->Info.level : 0;
    Deal();
}

void SimGame::Drop(const Move& move)
{
    m_app.Clock().Advance(m_options.secondsPerDrop);
    m_tray[move.figure] = nullptr;
    ++m_save.CurrentTurn;
    ++m_user.TotalTurnsCounter;
    Credit(std::popcount(move.placement.cells));
    m_board.Apply(move.outcome);

    TurnCounters counters = TurnCounters::Of(m_save);
    const CollapseScore clear = TurnScoring::ScoreClassicCollapse(m_gameConfig.scoreConfig.EndlessModeScoreConfig(),
        counters, move.outcome.clearedCells, move.outcome.lines, m_board.IsEmpty());
    counters.WriteTo(m_save);
    if (clear.Cleared)
    {
        ++m_record.clears;
        m_record.linesCleared += move.outcome.lines;
        m_record.longestComboChain = std::max(m_record.longestComboChain, clear.ComboNumber);
    }
    // The line points arrive when their pop-up ends, after the next set has been dealt.
    if (IsTrayEmpty())
        Deal();
    Credit(clear.Points + clear.CleanFieldBonus.value_or(0));
}

void SimGame::Deal()
{
    // The tray has emptied, so the last puzzle dealt has been solved.
    if (m_save.PuzzleSolvedCount < m_save.PuzzleCount)
        ++m_save.PuzzleSolvedCount;
    Request(false);
}

bool SimGame::TryRevive()
{
    if (!CanRevive())
        return false;
    ++m_save.UsedSecondChancesCount;
    Request(true);
    return true;
}

void SimGame::Finish()
{
    ++m_user.EndlessModeLosesCount;
    ++m_user.EndlessModeGamesCounter;
    m_flow->SaveHistoryItem();
    m_record.score = m_save.Score;
    m_record.drops = m_save.CurrentTurn;
    m_record.combos = m_save.ComboCount;
    m_record.puzzles = m_save.PuzzleCount;
    m_record.puzzlesSolved = m_save.PuzzleSolvedCount;
    m_record.revives = m_save.UsedSecondChancesCount;
    m_save.Clear();
}

void SimGame::Credit(int points)
{
    m_save.Score += points;
    if (m_save.Score > m_user.BestEndlessModeScore.Value())
    {
        m_save.IsNewBestScore = true;
        m_user.BestEndlessModeScore = m_save.Score;
    }
}

bool SimGame::CanRevive() const
{
    const int best = m_user.BestEndlessModeScore.Value();
    const ReviveConfig& revive = m_gameConfig.reviveConfig;
    if (m_save.BestScoreOnStart == 0 || best < revive.EndlessModeMinBestScore())
        return false;
    const float percent = static_cast<float>(m_save.Score) * 100.0f / static_cast<float>(best);
    const auto allowed = std::ranges::count_if(
        revive.EndlessModeScorePercents(), [percent](int threshold) { return percent >= static_cast<float>(threshold); });
    return m_save.UsedSecondChancesCount < allowed;
}

bool SimGame::IsTrayEmpty() const
{
    return std::ranges::all_of(m_tray, [](const FigureConfig* figure) { return figure == nullptr; });
}

void SimGame::Request(bool revive)
{
    RequestRecord request;
    request.revive = revive;
    FieldState field(SimBoard::SIDE, SimBoard::SIDE);
    field.CopyFrom(m_board.Field());
    request.fieldWeight = field.GetWeight(m_gameConfig.figuresConfig);

    m_tray.clear();
    const auto started = std::chrono::steady_clock::now();
    if (revive)
        m_flow->GetForRevive(m_board.Field(), m_tray);
    else
        m_flow->Get(m_board.Field(), m_tray);
    request.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    DescribeRequest(request);
    m_record.requests.push_back(std::move(request));
}

void SimGame::DescribeRequest(RequestRecord& request) const
{
    if (m_adaptiveFlow == nullptr)
    {
        request.asked = request.revive ? "older revive set" : "rule-driven fill";
        request.produced = request.asked;
        return;
    }
    const EndlessModeGenerationFlow::RequestReport& report = m_adaptiveFlow->LastRequest();
    request.asked = report.askedGenerator != nullptr ? report.askedGenerator->Name()
                                                     : EndlessModeGenerationFlow::ClassName(report.asked);
    request.produced = report.produced != nullptr ? report.produced->Name() : "post-processing only";
    request.forcedPuzzle = report.forcedPuzzle;
    request.configurationError = report.configurationError;
    request.way = report.way;
    request.capacityWay = report.capacityWay;
}

} // namespace bw::sim
