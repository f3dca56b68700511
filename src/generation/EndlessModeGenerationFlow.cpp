/*
 * Serves each request for figures by choosing one generator and recording how the choice was made.
 * Get refreshes the player rating and the field copy, lets a due puzzle timer take the request,
 * and otherwise goes from the best score to a way, then by score and field weight to a generator.
 * Generate does the asking for every route, including revives, which skip rating, timers and way
 * choice. Table errors meet in ReportTableError, which flags the request and turns it into a
 * random one.
 */
#include "generation/EndlessModeGenerationFlow.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "generation/DeathGenerator.h"
#include "generation/MaxEdgesCountGenerator.h"
#include "generation/MinEdgesCountGenerator.h"
#include "generation/RandomGenerator.h"
#include "generation/RandomWithoutCollapseGenerator.h"
#include "generation/SavePlayerGenerator.h"
#include "generation/ThreeFigurePuzzleGenerator.h"
#include "generation/ThreeGuaranteedFigureGenerator.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "services/GameConfig.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

namespace bw {

namespace {

constexpr int HISTORY_CAPACITY = 5;

// Ways 2 to 4: the score of the game in eighteenths of the best score, each bound inclusive, and the choice for
// each band; above the last bound every way chooses 3.
constexpr std::array<int, 7> SCORE_RATIO_BOUNDS{5, 7, 11, 13, 16, 18, 20};
// Rows stand for ways 2, 3 and 4, columns for the bands of SCORE_RATIO_BOUNDS, so both tables must
// keep the same number of bands.
constexpr std::array<std::array<int, 7>, 3> SCORE_RATIO_CHOICES{{
    {1, 1, 1, 3, 1, 6, 6},
    {1, 6, 1, 3, 1, 3, 3},
    {1, 3, 1, 3, 1, 3, 3},
}};
constexpr int CHOICE_ABOVE_BOUNDS = 3;

// Field weights at which SelectWayPos turns to tidier or harder sets.
constexpr double RAGGED_FIELD_WEIGHT = 200.0;
// This bound and the next still belong to the band below them: a weight of exactly 310 is not yet
// crowded. The ragged bound above works the other way, as 200 already counts as ragged.
constexpr double CROWDED_FIELD_WEIGHT = 310.0;
constexpr double NEARLY_LOST_FIELD_WEIGHT = 430.0;

// Early in a game of a capacity way other than 1001 and 1002, the first floor of group 1 counts as this.
constexpr int EARLY_GAME_SCORE = 500;
constexpr int RAISED_FIRST_FLOOR = 200;

float RealtimeNow()
{
    return static_cast<float>(Time::RealtimeSinceStartup());
}

// Returns the first match, so a later entry with the same id is not reached. The pointer refers
// into configs and is null when the id is missing.
template <class Config>
const Config* FindById(const std::vector<Config>& configs, const std::string& id)
{
    const auto found = std::ranges::find(configs, id, &Config::id);
    return found != configs.end() ? &*found : nullptr;
}

} // namespace

std::uint64_t EndlessModeGenerationFlow::ClockSeed()
{
    return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

const char* EndlessModeGenerationFlow::ClassName(FlowGenerator kind)
{
    switch (kind)
    {
    case FlowGenerator::SavePlayer:
        return "SavePlayerGenerator";
    case FlowGenerator::Random:
        return "RandomGenerator";
    case FlowGenerator::ThreeGuaranteedFigure:
        return "ThreeGuaranteedFigureGenerator";
    case FlowGenerator::MaxEdgesCount:
        return "MaxEdgesCountGenerator";
    case FlowGenerator::RandomWithoutCollapse:
        return "RandomWithoutCollapseGenerator";
    case FlowGenerator::Death:
        return "DeathGenerator";
    case FlowGenerator::MinEdgesCount:
        return "MinEdgesCountGenerator";
    case FlowGenerator::ThreeFigurePuzzle:
        return "ThreeFigurePuzzleGenerator";
    }
    return "unknown generator";
}

// The field state takes its size from saveData here, so the size must be set beforehand. The
// rating is computed once now and again at each Get, because the best score can change during the
// game.
EndlessModeGenerationFlow::EndlessModeGenerationFlow(
    UserData& userData, SaveData& saveData, GameConfig& gameConfig, SeedSource waySeeds)
    : m_userData(userData)
    , m_saveData(saveData)
    , m_gameConfig(gameConfig)
    , m_flowConfig(gameConfig.endlessModeGenerationFlowConfig)
    , m_fieldState(saveData.SizeX, saveData.SizeY)
    , m_timeStarted(0.0f)
    , m_waySeeds(std::move(waySeeds))
{
    Info.ReadFrom(saveData);
    Info.Calculate(userData.BestEndlessModeScore.Value());
    m_timeStarted = RealtimeNow();
    for (std::size_t i = 0; i < Tables().forcePuzzleTimers.size(); ++i)
    {
        // RefreshTimer adds to the stored value, so the entry has to exist and start at 0; the
        // first due age is then just the drawn interval.
        m_timers.push_back(0);
        RefreshTimer(i);
    }
}

// The report is cleared first because the later steps only fill in what applies to them. The field
// copy must precede CheckTimers and SelectGenerator, since the generators and the field weight
// both read m_fieldState rather than the argument.
void EndlessModeGenerationFlow::Get(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd)
{
    m_lastRequest = {};
    Info.Calculate(m_userData.BestEndlessModeScore.Value());
    m_fieldState.CopyFrom(fieldMatrix);
    // When a timer is due, CheckTimers has already filled the list, so no way is chosen and the
    // report keeps way 0.
    if (!CheckTimers(listToAdd))
        Generate(SelectGenerator(), listToAdd);
    PostProcess(listToAdd);
}

void EndlessModeGenerationFlow::GetForRevive(const FieldMatrix& fieldMatrix, GeneratedFigures& listToAdd)
{
    m_lastRequest = {};
    m_fieldState.CopyFrom(fieldMatrix);
    Generate(FlowGenerator::SavePlayer, listToAdd);
    // Only a random set standing in for the rescue set needs the ordinary post-processing.
    if (m_lastRequest.configurationError)
        PostProcess(listToAdd);
}

void EndlessModeGenerationFlow::SaveHistoryItem()
{
    m_saveData.SaveHistoryItem(HISTORY_CAPACITY);
}

// With limits 1000 and 5000, a best score of 1000 gives way 1, 1001 gives way 2 and 5001 gives way
// 3. The limits must rise, because the first one that is high enough ends the search. An empty
// list gives way 1.
int EndlessModeGenerationFlow::SelectWay(const std::vector<int>& scoreLimits, int maxScoreEver)
{
    const auto limit = std::ranges::find_if(scoreLimits, [maxScoreEver](int value) { return value >= maxScoreEver; });
    return 1 + static_cast<int>(limit - scoreLimits.begin());
}

int EndlessModeGenerationFlow::ChoiceForScoreRatio(int way, double scoreRatio)
{
    // Way 2 maps to row 0. A way outside 2 to 4 makes at() throw std::out_of_range;
    // SelectGenerator keeps such ways from getting here.
    const auto& choices = SCORE_RATIO_CHOICES.at(static_cast<std::size_t>(way - 2));
    // For way 3 and a ratio of 0.35, which is 6.3 eighteenths, the bound 5 fails and 7 holds, so
    // the second band gives choice 6.
    for (std::size_t band = 0; band < SCORE_RATIO_BOUNDS.size(); ++band)
    {
        if (scoreRatio <= SCORE_RATIO_BOUNDS[band] / 18.0)
            return choices[band];
    }
    return CHOICE_ABOVE_BOUNDS;
}

// Choice 1 looks only at whether the field is ragged; the other choices share three weight bands.
// As draw runs from 1 to 10, a test for 6 or less splits 60 to 40.
FlowGenerator EndlessModeGenerationFlow::SelectWayPos(int choice, double fieldWeight, int draw)
{
    if (choice == 1)
    {
        if (fieldWeight >= RAGGED_FIELD_WEIGHT)
            return FlowGenerator::MinEdgesCount;
        return draw <= 6 ? FlowGenerator::MaxEdgesCount : FlowGenerator::RandomWithoutCollapse;
    }
    if (fieldWeight <= CROWDED_FIELD_WEIGHT)
        return draw <= 6 ? FlowGenerator::RandomWithoutCollapse : FlowGenerator::ThreeGuaranteedFigure;
    if (fieldWeight <= NEARLY_LOST_FIELD_WEIGHT)
    {
        // Only in this middle band do choices 3 and 6 differ: 3 deals Death in eight draws of ten,
        // 6 in four.
        const int guaranteedDraws = choice == 3 ? 2 : 6;
        return draw <= guaranteedDraws ? FlowGenerator::ThreeGuaranteedFigure : FlowGenerator::Death;
    }
    return draw <= 6 ? FlowGenerator::ThreeGuaranteedFigure : FlowGenerator::MinEdgesCount;
}

int EndlessModeGenerationFlow::GetAlgoOption(const Way1Selector& selector, int maxScoreEver, int score)
{
    for (const Way1Selector::Item& item : selector.items)
    {
        // With a best score of 1800, an item value of 9 covers scores up to 900. Dividing by a
        // float keeps the fraction that integer division would drop.
        if (item.value / 18.0f * static_cast<float>(maxScoreEver) >= static_cast<float>(score))
            return item.algorithm;
    }
    return 3;
}

// With floors 100 and 300 and a weight of 150, the second item is chosen; raising the first floor
// to 200 makes it the first. The items must be listed by rising floor for this to hold.
const EndlessModeGenerationFlow::FloorItem* EndlessModeGenerationFlow::SelectFloorItem(
    const FloorGroup& group, bool raisedFirstFloor, double fieldWeight)
{
    for (std::size_t i = 0; i < group.items.size(); ++i)
    {
        const int floor = i == 0 && raisedFirstFloor ? RAISED_FIRST_FLOOR : group.items[i].fieldWeight;
        if (floor >= fieldWeight)
            return &group.items[i];
    }
    return group.items.empty() ? nullptr : &group.items.back();
}

const EndlessModeGenerationFlow::FloorPair* EndlessModeGenerationFlow::SelectPair(const FloorItem& item, int draw)
{
    // With limits 30 and 90, a draw of 30 takes the first pair and 40 the second.
    const auto pair = std::ranges::find_if(item.pairs, [draw](const FloorPair& p) { return p.maxRandomValue >= draw; });
    if (pair != item.pairs.end())
        return &*pair;
    return item.pairs.empty() ? nullptr : &item.pairs.back();
}

bool EndlessModeGenerationFlow::RaisesFirstFloor(const std::string& wayId, int groupNumber, int score)
{
    return groupNumber == 1 && wayId != "1001" && wayId != "1002" && score < EARLY_GAME_SCORE;
}

// The interval is added to the old due age, not to the current one. A timer due at 60 that draws
// 40 is next due at 100, even if its puzzle was dealt at 90; dealt at 130, it is due again at
// once.
void EndlessModeGenerationFlow::RefreshTimer(std::size_t index)
{
    const EndlessModeGenerationFlowConfig::TimerData& timer = Tables().forcePuzzleTimers[index];
    m_timers[index] += Random::Range(timer.min, timer.max);
}

// Timers are only looked at when a request comes in. If several are due, the lowest index is
// served and the others stay due for later requests.
bool EndlessModeGenerationFlow::CheckTimers(GeneratedFigures& listToAdd)
{
    const float age = RealtimeNow() - m_timeStarted;
    const auto due = std::ranges::find_if(m_timers, [age](int dueAt) { return age >= static_cast<float>(dueAt); });
    if (due == m_timers.end())
        return false;

    const auto index = static_cast<std::size_t>(due - m_timers.begin());
    m_lastRequest.forcedPuzzle = true;
    // Each timer hands a puzzle that cannot be given to a generator of its own.
    static constexpr std::array<FlowGenerator, 2> PUZZLE_FALLBACKS{
        FlowGenerator::RandomWithoutCollapse, FlowGenerator::MaxEdgesCount};
    if (index >= PUZZLE_FALLBACKS.size())
    {
        Generate(ReportTableError("forcePuzzleTimers", fmt::format("timer {0} of {1}", index, m_timers.size())),
            listToAdd);
        return true;
    }
    // Find has already logged a missing fallback, so the request goes straight to random figures
    // instead of starting a puzzle without one.
    BaseGenerator* fallback = Find(PUZZLE_FALLBACKS[index]);
    if (fallback == nullptr)
    {
        Generate(FlowGenerator::Random, listToAdd);
        return true;
    }
    Generate(FlowGenerator::ThreeFigurePuzzle, listToAdd, fallback);
    // A puzzle that could not be given leaves the timer due, so the next request tries again.
    if (m_lastRequest.produced != nullptr && m_lastRequest.produced == m_flowConfig.Get<ThreeFigurePuzzleGenerator>())
        RefreshTimer(index);
    return true;
}

// Way 1 follows the capacity tables, ways 2 to 4 the fixed ratio tables. Three score limits are
// the most that fit, since a fourth would let a best score above it reach way 5, which is reported
// as a table error.
FlowGenerator EndlessModeGenerationFlow::SelectGenerator()
{
    const int way = SelectWay(Tables().scoreLimits, Info.maxScoreEver);
    m_lastRequest.way = way;
    if (way == 1)
        return Way1();
    if (way > 4)
        return ReportTableError("scoreLimits", fmt::format("way {0} for the best score {1}", way, Info.maxScoreEver));
    // Both sides are converted before dividing, as an integer quotient would lose the fraction. A
    // score of 900 against a best of 1800 gives 0.5, or nine eighteenths.
    const double scoreRatio = static_cast<double>(m_saveData.Score) / static_cast<double>(Info.maxScoreEver);
    return SelectWayPos(ChoiceForScoreRatio(way, scoreRatio));
}

FlowGenerator EndlessModeGenerationFlow::SelectWayPos(int choice)
{
    const double fieldWeight = FieldWeight();
    RandomStream draws(m_waySeeds());
    // The upper end is left out, which gives the draws 1 to 10 that the static overload expects.
    return SelectWayPos(choice, fieldWeight, draws.Range(1, 11));
}

// The capacity way is the key to two tables: its selector turns the score into a group number, and
// its floor config holds that group. Field weight then picks an item, a draw picks a pair, and the
// pair's value names the generator.
FlowGenerator EndlessModeGenerationFlow::Way1()
{
    const std::string wayId = Info.GetPlayerCapacityWay(m_userData.EndlessModeGamesCounter);
    m_lastRequest.capacityWay = wayId;
    const Way1Selector* selector = FindById(Tables().way1SelectorConfigs, wayId);
    if (selector == nullptr)
        return ReportTableError("way1SelectorConfigs", fmt::format("capacity way {0}", wayId));
    const int groupNumber = GetAlgoOption(*selector, Info.maxScoreEver, m_saveData.Score);

    const double fieldWeight = FieldWeight();
    const auto* floors = FindById(Tables().floorConfigs, wayId);
    if (floors == nullptr)
        return ReportTableError("floorConfigs", fmt::format("capacity way {0}", wayId));
    // The group number comes from configuration and counts from 1, so it is checked at both ends
    // before it becomes an index.
    if (groupNumber < 1 || static_cast<std::size_t>(groupNumber) > floors->groups.size())
        return ReportTableError("floorConfigs", fmt::format("group {0} of capacity way {1}", groupNumber, wayId));
    const FloorGroup& group = floors->groups[static_cast<std::size_t>(groupNumber - 1)];

    RandomStream draws(m_waySeeds());
    // Draws move in steps of ten: 0.37 becomes 3.7, then 3, then 30. A pair limit of 30 thus takes
    // in 0, 10, 20 and 30.
    const int draw = 10 * static_cast<int>(std::floor(10.0 * draws.NextDouble()));
    const FloorItem* item = SelectFloorItem(group, RaisesFirstFloor(wayId, groupNumber, m_saveData.Score), fieldWeight);
    if (item == nullptr)
        return FlowGenerator::Random;
    const FloorPair* pair = SelectPair(*item, draw);
    if (pair == nullptr)
        return FlowGenerator::Random;
    return ForCode(pair->value);
}

FlowGenerator EndlessModeGenerationFlow::ForCode(int code)
{
    // The enum has a fixed underlying type, so casting an unlisted code such as 5 is well defined;
    // it matches no case and ends in the error below. The codes of SavePlayer and Random are
    // refused there too, as tables may not use them.
    switch (static_cast<FlowGenerator>(code))
    {
    case FlowGenerator::ThreeGuaranteedFigure:
    case FlowGenerator::MaxEdgesCount:
    case FlowGenerator::RandomWithoutCollapse:
    case FlowGenerator::Death:
    case FlowGenerator::MinEdgesCount:
    case FlowGenerator::ThreeFigurePuzzle:
        return static_cast<FlowGenerator>(code);
    case FlowGenerator::SavePlayer:
    case FlowGenerator::Random:
        break;
    }
    return ReportTableError("floorConfigs", fmt::format("generator code {0}", code));
}

double EndlessModeGenerationFlow::FieldWeight() const
{
    return m_fieldState.GetWeight(m_gameConfig.figuresConfig);
}

// A missing generator also marks the request as a configuration error, which is how GetForRevive
// learns that its set needs post-processing.
BaseGenerator* EndlessModeGenerationFlow::Find(FlowGenerator kind)
{
    BaseGenerator* generator = nullptr;
    switch (kind)
    {
    case FlowGenerator::SavePlayer:
        generator = m_flowConfig.Get<SavePlayerGenerator>();
        break;
    case FlowGenerator::Random:
        generator = m_flowConfig.Get<RandomGenerator>();
        break;
    case FlowGenerator::ThreeGuaranteedFigure:
        generator = m_flowConfig.Get<ThreeGuaranteedFigureGenerator>();
        break;
    case FlowGenerator::MaxEdgesCount:
        generator = m_flowConfig.Get<MaxEdgesCountGenerator>();
        break;
    case FlowGenerator::RandomWithoutCollapse:
        generator = m_flowConfig.Get<RandomWithoutCollapseGenerator>();
        break;
    case FlowGenerator::Death:
        generator = m_flowConfig.Get<DeathGenerator>();
        break;
    case FlowGenerator::MinEdgesCount:
        generator = m_flowConfig.Get<MinEdgesCountGenerator>();
        break;
    case FlowGenerator::ThreeFigurePuzzle:
        generator = m_flowConfig.Get<ThreeFigurePuzzleGenerator>();
        break;
    }
    if (generator == nullptr)
        ReportTableError("generators", fmt::format("no {0}", ClassName(kind)));
    return generator;
}

// The produced generator may differ from the asked one, because a generator that falls back
// returns the one that dealt instead. CheckTimers compares the two to decide whether a puzzle was
// really given.
void EndlessModeGenerationFlow::Generate(
    FlowGenerator kind, GeneratedFigures& listToAdd, BaseGenerator* fallbackOverride)
{
    m_lastRequest.asked = kind;
    BaseGenerator* generator = Find(kind);
    m_lastRequest.askedGenerator = generator;
    // Random is not looked up again when it was the kind asked for, which would only log the same
    // gap twice.
    if (generator == nullptr && kind != FlowGenerator::Random)
        generator = Find(FlowGenerator::Random);
    if (generator != nullptr)
    {
        m_lastRequest.produced = generator->Get(m_userData, m_saveData, m_fieldState, listToAdd, fallbackOverride);
        return;
    }
    // Without RandomGenerator the post-processing fills the empty entries with figures that fit.
    listToAdd.assign(BaseGenerator::SET_SIZE, nullptr);
}

void EndlessModeGenerationFlow::PostProcess(GeneratedFigures& listToAdd)
{
    m_flowConfig.postProcess.Process(listToAdd, m_fieldState);
}

// Returning Random lets the selecting methods report and choose in one statement. The flag lasts
// until the next request clears the report.
FlowGenerator EndlessModeGenerationFlow::ReportTableError(std::string_view table, std::string_view value)
{
    m_lastRequest.configurationError = true;
    Log::Error("Error in the generation flow table {0}: {1}. The request falls back to random figures", table, value);
    return FlowGenerator::Random;
}

} // namespace bw
