#pragma once

#include "board/FieldState.h"
#include "generation/BaseGenerator.h"
#include "generation/EndlessModeGenerationFlowConfig.h"
#include "generation/IGenerationFlow.h"
#include "generation/PlayerInfo.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bw {

class GameConfig;
class SaveData;
class UserData;

// The generators a request of the adaptive flow can end up with. The numbers of the table codes are the codes of
// the floor tables; Random and SavePlayer are no table codes: Random deals when a table cannot be followed,
// SavePlayer deals the revive sets.
enum class FlowGenerator : int
{
    SavePlayer = -2,
    Random = -1,
    ThreeGuaranteedFigure = 0,
    MaxEdgesCount = 1,
    RandomWithoutCollapse = 2,
    Death = 3,
    MinEdgesCount = 4,
    ThreeFigurePuzzle = 6,
};

// The adaptive classic flow: rates the player from the best score and the recorded games, forces a puzzle now and
// then, and otherwise picks a generator by the way the best score falls in, the score of the game so far and how
// broken up the field is. A table that cannot be followed is logged and the request is dealt by RandomGenerator,
// so that the tray always receives three figures.
class EndlessModeGenerationFlow final : public IGenerationFlow
{
public:
    using FloorItem = EndlessModeGenerationFlowConfig::FloorConfig::Item;
    using FloorGroup = EndlessModeGenerationFlowConfig::FloorConfig::ItemsGroup;
    using FloorPair = EndlessModeGenerationFlowConfig::FloorConfig::Pair;
    using Way1Selector = EndlessModeGenerationFlowConfig::Way1SelectorConfig;
    // Seeds the generator that each way choice creates afresh.
    using SeedSource = std::function<std::uint64_t()>;

    // The way choices draw from a generator seeded by the system clock at every call.
    static std::uint64_t ClockSeed();
    // The class of the generator asset that serves the kind.
    static const char* ClassName(FlowGenerator kind);

    // saveData holds the field size of the game, which the classic game sets before it makes the flow. The timers
    // start now.
    EndlessModeGenerationFlow(UserData& userData, SaveData& saveData, GameConfig& gameConfig,
        SeedSource waySeeds = ClockSeed);

    void Get(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd) override;
    void GetForRevive(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd) override;
    void SaveHistoryItem() override;

    // How the last request was served, for diagnostics such as the simulator's statistics.
    struct RequestReport
    {
        // The generator the rules chose: the puzzle generator for a forced puzzle.
        FlowGenerator asked = FlowGenerator::Random;
        // Its asset; none when the list lacks it.
        const BaseGenerator* askedGenerator = nullptr;
        // The generator whose rule produced the set: the asked one or a fallback; none when the list lacks every
        // generator asked.
        const BaseGenerator* produced = nullptr;
        bool forcedPuzzle = false;
        // A table or the generator list could not be followed and the set is random.
        bool configurationError = false;
        // The way of the best score; 0 for a forced puzzle and a revive.
        int way = 0;
        // The capacity way of way 1, empty otherwise.
        std::string capacityWay;
    };

    PlayerInfo Info;

    const RequestReport& LastRequest() const { return m_lastRequest; }

    // Per forced-puzzle timer, the flow age in seconds at which its next puzzle falls due.
    const std::vector<int>& Timers() const { return m_timers; }

    // The rules of the tables, each on its own.

    // 1 + the index of the first limit that is at least the best score; one past the last way above them all.
    static int SelectWay(const std::vector<int>& scoreLimits, int maxScoreEver);
    // The choice of ways 2 to 4 for the score of the game as a share of the best score.
    static int ChoiceForScoreRatio(int way, double scoreRatio);
    // The generator of choice 1, 3 or 6 for the field weight and a draw from 1 to 10.
    static FlowGenerator SelectWayPos(int choice, double fieldWeight, int draw);
    // The 1-based floor group of way 1 for the score of the game; 3 when no item reaches the score.
    static int GetAlgoOption(const Way1Selector& selector, int maxScoreEver, int score);
    // The first item whose floor is at least the field weight, else the last; none for an empty group. With
    // raisedFirstFloor the first item's floor counts as 200, whatever its own.
    static const FloorItem* SelectFloorItem(const FloorGroup& group, bool raisedFirstFloor, double fieldWeight);
    // The first pair whose maxRandomValue is at least the draw, else the last; none for an empty list.
    static const FloorPair* SelectPair(const FloorItem& item, int draw);
    // Whether the first floor of group 1 counts as 200: early in a game of a capacity way other than 1001 and 1002.
    static bool RaisesFirstFloor(const std::string& wayId, int groupNumber, int score);

private:
    UserData& m_userData;
    SaveData& m_saveData;
    GameConfig& m_gameConfig;
    EndlessModeGenerationFlowConfig& m_flowConfig;
    FieldState m_fieldState;
    float m_timeStarted;
    std::vector<int> m_timers;
    SeedSource m_waySeeds;
    RequestReport m_lastRequest;

    const EndlessModeGenerationFlowConfig::Data& Tables() const { return m_flowConfig.CurrentData(); }

    void RefreshTimer(std::size_t index);
    // Deals a puzzle when a timer is due; false when none is.
    bool CheckTimers(GeneratedFigures& listToAdd);
    FlowGenerator SelectGenerator();
    FlowGenerator SelectWayPos(int choice);
    FlowGenerator Way1();
    FlowGenerator ForCode(int code);
    double FieldWeight() const;

    // The generator asset of the kind; none after logging when the list lacks it.
    BaseGenerator* Find(FlowGenerator kind);
    // Asks the generator of the kind, RandomGenerator when the list lacks it.
    void Generate(FlowGenerator kind, GeneratedFigures& listToAdd, BaseGenerator* fallbackOverride = nullptr);
    void PostProcess(GeneratedFigures& listToAdd);

    FlowGenerator ReportTableError(std::string_view table, std::string_view value);
};

} // namespace bw
