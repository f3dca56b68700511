/*
 * These tests take the adaptive endless-mode flow apart in layers: first the player rating
 * computed from saved games, then the table lookups called as plain functions, then whole deals on
 * a live field. The last group covers the older flow and the factory that chooses between the two.
 * The live tests share one save, one user and one set of design data, and follow the same order:
 * patch the tables, create the flow, move the clock or fill the field, then deal. Patching comes
 * first because a flow draws its puzzle timers when it is created.
 */
#include "generation/EndlessModeGenerationFlow.h"

#include "board/FieldTestSupport.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "generation/GenerationFlowFactory.h"
#include "generation/OldEndlessModeGenerationFlow.h"
#include "generation/PlayerInfo.h"
#include "generation/SavePlayerGenerator.h"
#include "persistence/SaveData.h"
#include "persistence/UserData.h"
#include "services/ConfigJson.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace bw {
namespace {

using Flow = EndlessModeGenerationFlow;
using FlowConfig = EndlessModeGenerationFlowConfig;

// The first parent_path drops the file name, the second the generation folder and the third the
// tests folder, so moving this file to another depth breaks the path.
const std::filesystem::path ASSETS = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";

// Throws instead of returning null, because the fixture calls this from a member initializer and
// its tests dereference the result unchecked.
std::unique_ptr<GameConfig> LoadAssetConfig()
{
    auto config = ConfigLoader::Load(ASSETS);
    if (config == nullptr)
        throw std::runtime_error("The design data of the assets folder cannot be read");
    config->Initialize();
    return config;
}

// ---- Rating ----

HistoryItem Game(int score, int puzzles, int solved, int combos, int lines)
{
    // Fields that are not set here keep the defaults of HistoryItem.
    HistoryItem item;
    item.score = score;
    item.puzzleCount = puzzles;
    item.puzzleSolvedCount = solved;
    item.comboCount = combos;
    item.maxCollapsedLines = lines;
    return item;
}

TEST(PlayerInfoTest, NewPlayerWithABestScoreOf1000IsRatedInTheGentlestWay)
{
    SaveData save("Test");
    PlayerInfo info;
    info.ReadFrom(save);
    info.Calculate(1000);

    // A = 600, B = 1 / 2 + 1, C = 0.45 / 2 + 0.55 / 2.
    EXPECT_DOUBLE_EQ(info.ability, 450.0);
    // The three terms multiply: 600 * 1.5 * 0.5 = 450, which is below the 954 where level 2
    // begins.
    EXPECT_EQ(info.level, 1);
    EXPECT_EQ(info.GetPlayerCapacityWay(0), "1001");
}

TEST(PlayerInfoTest, HistoryGivesTheHighestScoresCombosAndLinesAndAddsUpThePuzzles)
{
    SaveData save("Test");
    // The maxima are spread over different games: combos peak in the first, score and lines in the
    // second. Reading only the best or the latest game would therefore fail. Puzzles are summed
    // instead, 1 + 2 + 0 given and 0 + 2 + 0 solved.
    save.History = {Game(300, 1, 0, 4, 2), Game(900, 2, 2, 1, 3), Game(500, 0, 0, 2, 1)};
    PlayerInfo info;
    info.ReadFrom(save);

    EXPECT_EQ(info.maxScore, 900);
    EXPECT_EQ(info.maxComboCount, 4);
    EXPECT_EQ(info.maxCollapsedLines, 3);
    EXPECT_EQ(info.puzzlesCount, 3);
    EXPECT_EQ(info.puzzleSolvedCount, 2);

    info.Calculate(2000);
    // A = 1200 + 270, B = 4 / 4 + 1, C = 0.45 / (e^-4 + 1) + 0.55 / (e^-3 + 1).
    EXPECT_NEAR(info.ability, 2839.5, 0.1);
    // 1470 * 2 * 0.9658 is about 2839.5, which lies between the limits 954 and 4860.
    EXPECT_EQ(info.level, 2);
}

TEST(PlayerInfoTest, LevelLimitsBelongToTheHigherLevel)
{
    struct Case
    {
        double ability;
        int level;
    };
    // Each limit is tested from both sides: 953.99 is still level 1, while exactly 954.0 is
    // already level 2.
    for (const Case& c : {Case{953.99, 1}, Case{954.0, 2}, Case{4859.99, 2}, Case{4860.0, 3}})
    {
        PlayerInfo info;
        info.ability = c.ability;
        info.CalculateLevel();
        EXPECT_EQ(info.level, c.level) << c.ability;
    }
}

TEST(PlayerInfoTest, CapacityWayTurnsTo1002OnlyForTheTopLevelAfterFourGames)
{
    struct Case
    {
        int level;
        int games;
        const char* way;
    };
    // Level 3 alone depends on the number of games, and the fourth game is not yet enough: 4 still
    // gives 1003, 5 gives 1002. The rows with 50 games show that playing longer does not move
    // levels 1 and 2.
    for (const Case& c : {Case{1, 50, "1001"}, Case{2, 0, "1003"}, Case{2, 50, "1003"}, Case{3, 4, "1003"},
             Case{3, 5, "1002"}})
    {
        PlayerInfo info;
        info.level = c.level;
        EXPECT_EQ(info.GetPlayerCapacityWay(c.games), c.way) << c.level << " after " << c.games;
    }
}

// ---- Table rules ----

TEST(FlowTablesTest, WayIsOnePlusTheFirstLimitReachingTheBestScore)
{
    // The limits ascend and are inclusive. A best score of 501 passes 500 and stops at 2000, the
    // second entry, so it gets way 2; 6000 passes all three and gets way 4, one more than there
    // are limits.
    const std::vector<int> limits{500, 2000, 5000};
    struct Case
    {
        int best;
        int way;
    };
    for (const Case& c : {Case{0, 1}, Case{400, 1}, Case{500, 1}, Case{501, 2}, Case{2000, 2}, Case{2001, 3},
             Case{5000, 3}, Case{6000, 4}})
        EXPECT_EQ(Flow::SelectWay(limits, c.best), c.way) << c.best;
    // With no limits there is nothing to pass, so even a high score stays on way 1.
    EXPECT_EQ(Flow::SelectWay({}, 6000), 1);
}

TEST(FlowTablesTest, ScoreRatioBandsAreInclusiveOnTheRight)
{
    // The choice does not rise steadily with the score. On way 2 it runs 1, 3, 1, 6 and 3 again,
    // changing just above 1100, 1300 and 2000 points, and also somewhere between 1301 and 1800.
    // The ratio may exceed 1, since a running game can beat the old best: 2001 / 1800 falls into
    // the last of these bands.
    struct Case
    {
        int way;
        int score;
        int choice;
    };
    // A best score of 1800 makes every eighteenth 100 points.
    for (const Case& c : {Case{2, 1100, 1}, Case{2, 1101, 3}, Case{2, 1300, 3}, Case{2, 1301, 1}, Case{2, 1800, 6},
             Case{2, 2000, 6}, Case{2, 2001, 3}, Case{3, 500, 1}, Case{3, 501, 6}, Case{3, 700, 6}, Case{3, 701, 1},
             Case{4, 600, 3}, Case{4, 1700, 3}, Case{4, 1600, 1}, Case{4, 0, 1}})
        EXPECT_EQ(Flow::ChoiceForScoreRatio(c.way, c.score / 1800.0), c.choice) << "way " << c.way << " at " << c.score;
}

TEST(FlowTablesTest, SelectWayPosTurnsOnFieldWeightAndDraw)
{
    // The weight bands do not treat their edges alike: 200.0 already belongs to the upper band,
    // while 310.0 and 430.0 still belong to the lower one. With choice 6 and draw 7, for instance,
    // weight 430.0 gives Death and 430.5 gives MinEdgesCount.
    struct Case
    {
        int choice;
        double weight;
        int draw;
        FlowGenerator generator;
    };
    for (const Case& c : {
             Case{1, 199.9, 6, FlowGenerator::MaxEdgesCount},
             Case{1, 199.9, 7, FlowGenerator::RandomWithoutCollapse},
             Case{1, 200.0, 1, FlowGenerator::MinEdgesCount},
             Case{3, 310.0, 6, FlowGenerator::RandomWithoutCollapse},
             Case{6, 310.0, 7, FlowGenerator::ThreeGuaranteedFigure},
             Case{3, 310.5, 2, FlowGenerator::ThreeGuaranteedFigure},
             Case{3, 310.5, 3, FlowGenerator::Death},
             Case{6, 430.0, 6, FlowGenerator::ThreeGuaranteedFigure},
             Case{6, 430.0, 7, FlowGenerator::Death},
             Case{3, 430.5, 6, FlowGenerator::ThreeGuaranteedFigure},
             Case{6, 430.5, 7, FlowGenerator::MinEdgesCount},
         })
        EXPECT_EQ(Flow::SelectWayPos(c.choice, c.weight, c.draw), c.generator)
            << "choice " << c.choice << ", weight " << c.weight << ", draw " << c.draw;
}

TEST(FlowTablesTest, FloorGroupIsTheFirstItemWhoseScoreShareReachesTheScoreElseThree)
{
    Flow::Way1Selector selector;
    // Item values count eighteenths of the best score: 9 / 18 * 1800 = 900 and 15 / 18 * 1800 =
    // 1500. A score above the last item leaves the list and falls to group 3, although no item
    // names it.
    selector.items = {{9.0f, 1}, {15.0f, 2}};
    struct Case
    {
        int score;
        int group;
    };
    // With a best score of 1800: 900 and 1500 points.
    for (const Case& c : {Case{0, 1}, Case{900, 1}, Case{901, 2}, Case{1500, 2}, Case{1501, 3}})
        EXPECT_EQ(Flow::GetAlgoOption(selector, 1800, c.score), c.group) << c.score;
}

// The pairs may be left out where a test looks only at the field weight.
FlowConfig::FloorConfig::Item Floor(int fieldWeight, std::vector<FlowConfig::FloorConfig::Pair> pairs = {})
{
    return {fieldWeight, std::move(pairs)};
}

TEST(FlowTablesTest, FloorWalkTakesTheFirstFloorAtOrAboveTheWeightElseTheLast)
{
    // Raising lifts the first floor from 100 to 200. A weight of 150 then stays on the first floor
    // instead of moving to the second, and 200.5 is the first tested value to leave it.
    const Flow::FloorGroup group{{Floor(100), Floor(300), Floor(1000)}};
    struct Case
    {
        bool raised;
        double weight;
        std::size_t item;
    };
    // The result is compared by address, so the lookup has to return a pointer into the given
    // group and not to a copy.
    for (const Case& c : {Case{false, -20.0, 0}, Case{false, 100.0, 0}, Case{false, 100.5, 1}, Case{false, 150.0, 1},
             Case{true, 150.0, 0}, Case{true, 200.0, 0}, Case{true, 200.5, 1}, Case{false, 5000.0, 2}})
        EXPECT_EQ(Flow::SelectFloorItem(group, c.raised, c.weight), &group.items[c.item])
            << c.weight << (c.raised ? " raised" : "");
    // A group without floors has no last floor to fall back on, so the result is null.
    EXPECT_EQ(Flow::SelectFloorItem(Flow::FloorGroup{}, false, 0.0), nullptr);
}

TEST(FlowTablesTest, FirstFloorIsRaisedOnlyEarlyInGroupOneOfWaysOtherThan1001And1002)
{
    struct Case
    {
        const char* way;
        int group;
        int score;
        bool raised;
    };
    // The first two rows pin the score limit: 499 still raises the floor and 500 no longer does.
    // Each of the other rows changes the group or the way while keeping the score at 0, low enough
    // to raise it.
    for (const Case& c : {Case{"1003", 1, 499, true}, Case{"1003", 1, 500, false}, Case{"1003", 2, 0, false},
             Case{"1001", 1, 0, false}, Case{"1002", 1, 0, false}})
        EXPECT_EQ(Flow::RaisesFirstFloor(c.way, c.group, c.score), c.raised) << c.way << " " << c.group << " " << c.score;
}

TEST(FlowTablesTest, PairWalkTakesTheFirstPairReachingTheDrawElseTheLast)
{
    const auto item = Floor(0, {{30, 1}, {100, 2}});
    // The pair limit is inclusive, so the draws 0 to 30 take the first pair and 40 to 90 the
    // second.
    for (int draw = 0; draw <= 90; draw += 10)
        EXPECT_EQ(Flow::SelectPair(item, draw)->value, draw <= 30 ? 1 : 2) << draw;

    // These limits end at 60, so a draw of 90 reaches none of them and the last pair is used.
    const auto shortItem = Floor(0, {{30, 1}, {60, 2}});
    EXPECT_EQ(Flow::SelectPair(shortItem, 90)->value, 2);
    EXPECT_EQ(Flow::SelectPair(Floor(0), 0), nullptr);
}

// ---- The flow on a live field ----

class AdaptiveFlowTest : public ::testing::Test
{
protected:
    AdaptiveFlowTest()
    {
        // The saved size has to agree with the 8 by 8 cells that MakeRoomForAPuzzle fills.
        fixture.save.SizeX = 8;
        fixture.save.SizeY = 8;
    }

    // Replaces the named tables of the design data, keeping the others.
    void SetTables(const std::string& json)
    {
        // The file is read again on each call, so a patch is laid over the shipped tables and not
        // over the result of an earlier patch.
        std::ifstream file(ASSETS / "config" / "EndlessModeGenerationFlowConfig.json");
        nlohmann::json tables = nlohmann::json::parse(file).at("m_data");
        // A merge patch joins objects key by key but replaces arrays whole. A test that names
        // forcePuzzleTimers therefore gets exactly its own timers, with none of the shipped ones
        // left behind.
        tables.merge_patch(nlohmann::json::parse(json));
        ReadValue(nlohmann::json{{"m_data", tables}}, config->endlessModeGenerationFlowConfig);
    }

    // The seed source returns 7 on every call, which lets a test predict the flow's draw with its
    // own RandomStream(7).
    std::unique_ptr<Flow> MakeFlow()
    {
        return std::make_unique<Flow>(user, fixture.save, *config, [] { return std::uint64_t{7}; });
    }

    GeneratedFigures Deal(IGenerationFlow& flow)
    {
        GeneratedFigures figures;
        flow.Get(fixture.field, figures);
        return figures;
    }

    // No row has five free cells in a run, so the line of five fits nowhere; the top row lacks two dominoes, whose
    // clear makes room for it, and no other line is nearly full.
    void MakeRoomForAPuzzle()
    {
        for (int y = 0; y < 8; ++y)
        {
            for (int x = 0; x < 8; ++x)
            {
                // The diagonal pattern leaves at most two free cells in a run on the lower rows.
                // The top row is filled at 2, 3, 4 and 7, so dominoes at 0-1 and 5-6 complete it.
                const bool filled = y == 0 ? x != 0 && x != 1 && x != 5 && x != 6 : (x + y) % 3 == 0;
                if (filled)
                    fixture.Put(x, y, RectType::OrdinaryBlue);
            }
        }
    }

    // A failed ASSERT leaves only this helper, and the calling test carries on.
    static void ExpectThreeFigures(const GeneratedFigures& figures)
    {
        ASSERT_EQ(figures.size(), 3u);
        for (const FigureConfig* figure : figures)
            EXPECT_NE(figure, nullptr);
    }

    testing::FieldFixture fixture;
    // Every test loads its own copy, so patched tables and erased generators do not reach the next
    // test.
    std::unique_ptr<GameConfig> config = LoadAssetConfig();
    UserData user;
};

TEST_F(AdaptiveFlowTest, TimersFallDueWithinTheirRangeFromCreation)
{
    SetTables(R"({"forcePuzzleTimers": [{"min": 100, "max": 180}, {"min": 200, "max": 300}]})");
    // The timers are drawn at random, so the range is checked over twenty flows. The upper bound
    // is exclusive.
    for (int i = 0; i < 20; ++i)
    {
        const auto flow = MakeFlow();
        ASSERT_EQ(flow->Timers().size(), 2u);
        EXPECT_GE(flow->Timers()[0], 100);
        EXPECT_LT(flow->Timers()[0], 180);
        EXPECT_GE(flow->Timers()[1], 200);
        EXPECT_LT(flow->Timers()[1], 300);
    }
}

TEST_F(AdaptiveFlowTest, ForcedPuzzleThatFallsBackStaysDueUntilAPuzzleIsGiven)
{
    // As max is exclusive, the range 10 to 11 holds the single value 10, which makes the due time
    // exact.
    SetTables(R"({"forcePuzzleTimers": [{"min": 10, "max": 11}]})");
    const auto flow = MakeFlow();
    fixture.app.Clock().Advance(10.0);

    // Every large figure fits on an empty field, so there is no puzzle to give.
    ExpectThreeFigures(Deal(*flow));
    // The timer was due, but the puzzle generator fell back to another one. The count stays at 0
    // and the due time is not moved, so the next request tries again.
    EXPECT_EQ(fixture.save.PuzzleCount, 0);
    EXPECT_EQ(flow->Timers()[0], 10);

    ExpectThreeFigures(Deal(*flow));
    EXPECT_EQ(flow->Timers()[0], 10);

    MakeRoomForAPuzzle();
    ExpectThreeFigures(Deal(*flow));
    EXPECT_EQ(fixture.save.PuzzleCount, 1);
    // The deal that really gave a puzzle moves the timer on by a new draw from the same range, 10
    // + 10 = 20.
    EXPECT_EQ(flow->Timers()[0], 20);
}

TEST_F(AdaptiveFlowTest, TimerIsMeasuredFromTheFlowsCreation)
{
    SetTables(R"({"forcePuzzleTimers": [{"min": 10, "max": 11}]})");
    // A timer counted from the start of the app would already be due after these 100 seconds.
    fixture.app.Clock().Advance(100.0);
    const auto flow = MakeFlow();
    MakeRoomForAPuzzle();

    fixture.app.Clock().Advance(9.5);
    Deal(*flow);
    EXPECT_EQ(fixture.save.PuzzleCount, 0);

    // This brings the flow's age to exactly 10 seconds, which shows that a timer is due on
    // reaching its time and not only after passing it.
    fixture.app.Clock().Advance(0.5);
    Deal(*flow);
    EXPECT_EQ(fixture.save.PuzzleCount, 1);
}

// A single way-1 table for the gentlest capacity way, into which each case puts one fault.
constexpr const char* WAY_1_TABLES = R"({"scoreLimits": [1000], "forcePuzzleTimers": [],
    "way1SelectorConfigs": [{"id": "1001", "items": [{"value": 18, "algorithm": ALGORITHM}]}],
    "floorConfigs": [{"id": "FLOOR_ID", "groups": [{"items": [{"fieldWeight": 100000, "pairs": [
        {"maxRandomValue": 100, "value": CODE}]}]}]}]})";

// Fills the three markers of the template. FLOOR_ID stands inside quotes and becomes a string,
// while the other two are inserted bare and must be valid JSON numbers. The search is
// case-sensitive, so ALGORITHM does not hit the key "algorithm".
std::string Way1Tables(const std::string& algorithm, const std::string& floorId, const std::string& code)
{
    std::string tables = WAY_1_TABLES;
    for (const auto& [marker, value] : {std::pair<std::string, std::string>{"ALGORITHM", algorithm}, {"FLOOR_ID", floorId},
             {"CODE", code}})
        tables.replace(tables.find(marker), marker.size(), value);
    return tables;
}

TEST_F(AdaptiveFlowTest, WayOneDealsWithTheGeneratorOfTheChosenPair)
{
    // Best score 100 is within the limit 1000, which gives way 1, and a new player has capacity
    // way 1001. Score 0 falls under the item of 18 eighteenths, so group 1 is used. Its single
    // floor and single pair take whatever weight and draw arise, and code 6 is the three-figure
    // puzzle.
    SetTables(Way1Tables("1", "1001", "6"));
    user.BestEndlessModeScore = 100;
    const auto flow = MakeFlow();
    MakeRoomForAPuzzle();

    ExpectThreeFigures(Deal(*flow));

    EXPECT_EQ(flow->LastRequest().way, 1);
    EXPECT_EQ(flow->LastRequest().capacityWay, "1001");
    EXPECT_EQ(flow->LastRequest().asked, FlowGenerator::ThreeFigurePuzzle);
    // The timer list is empty, so the puzzle can only have come from the tables. The count of 1
    // adds that the generator did not fall back.
    EXPECT_FALSE(flow->LastRequest().forcedPuzzle);
    EXPECT_EQ(fixture.save.PuzzleCount, 1);
}

TEST_F(AdaptiveFlowTest, HigherWaysChooseByScoreShareFieldWeightAndDraw)
{
    SetTables(R"({"scoreLimits": [500, 2000, 5000], "forcePuzzleTimers": []})");
    MakeRoomForAPuzzle();
    FieldState field(8, 8);
    field.CopyFrom(fixture.field);
    // Weight and draw are worked out here independently, from a copy of the field and a stream
    // with the flow's seed. The test thus checks that the flow passes the right inputs on; the
    // table behind SelectWayPos has its own test.
    const double weight = field.GetWeight(config->figuresConfig);
    const int draw = RandomStream(7).Range(1, 11);
    struct Case
    {
        int best;
        int score;
        int way;
        int choice;
    };
    // Best score 1800 gives way 2, and 1300 / 1800 is 13 eighteenths, hence choice 3. For 3600 it
    // is way 3, and 1200 / 3600 is 6 eighteenths, hence choice 6. 9000 passes all limits to way 4,
    // where score 0 gives choice 1.
    for (const Case& c : {Case{1800, 1300, 2, 3}, Case{3600, 1200, 3, 6}, Case{9000, 0, 4, 1}})
    {
        user.BestEndlessModeScore = c.best;
        fixture.save.Score = c.score;
        const auto flow = MakeFlow();

        ExpectThreeFigures(Deal(*flow));

        EXPECT_EQ(flow->LastRequest().way, c.way) << c.best;
        EXPECT_EQ(flow->LastRequest().asked, Flow::SelectWayPos(c.choice, weight, draw)) << c.best;
    }
}

TEST_F(AdaptiveFlowTest, TableFaultsAreLoggedWithTheTableAndValueAndRandomFiguresAreDealt)
{
    struct Case
    {
        std::string tables;
        int bestScore;
        const char* table;
        const char* value;
    };
    // Each case breaks one link of the lookup: a code without a generator, a group beyond the only
    // one, a floor table for another capacity way, no selector, a way beyond the known ones, and a
    // third timer. That timer is due at once while the first two wait until 500, and the message
    // counts it from zero.
    const std::vector<Case> cases{
        {Way1Tables("1", "1001", "5"), 100, "floorConfigs", "generator code 5"},
        {Way1Tables("2", "1001", "0"), 100, "floorConfigs", "group 2 of capacity way 1001"},
        {Way1Tables("1", "1003", "0"), 100, "floorConfigs", "capacity way 1001"},
        {R"({"scoreLimits": [1000], "way1SelectorConfigs": []})", 100, "way1SelectorConfigs", "capacity way 1001"},
        {R"({"scoreLimits": [1, 2, 3, 4]})", 100, "scoreLimits", "way 5 for the best score 100"},
        {R"({"forcePuzzleTimers": [{"min": 500, "max": 501}, {"min": 500, "max": 501}, {"min": 0, "max": 1}]})", 100,
            "forcePuzzleTimers", "timer 2 of 3"},
    };
    for (const Case& c : cases)
    {
        // Starts again from the shipped design data. The flow of the previous case has already
        // gone out of scope, so none still uses the configuration being replaced.
        config = LoadAssetConfig();
        SetTables(c.tables);
        user.BestEndlessModeScore = c.bestScore;
        // Capturing starts before the flow is created, so errors logged during construction count
        // as well.
        LogCapture log;
        const auto flow = MakeFlow();

        const GeneratedFigures figures = Deal(*flow);

        ExpectThreeFigures(figures);
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("generation flow table ") + c.table + ": " + c.value))
            << c.table << " / " << c.value;
    }
}

TEST_F(AdaptiveFlowTest, EmptyFloorOrPairListDealsRandomFiguresWithoutAnError)
{
    // The first group makes the floor lookup return null, the second the pair lookup. Both mean
    // that the table has nothing to say, which is not treated as a fault.
    for (const char* group : {R"({"items": []})", R"({"items": [{"fieldWeight": 100000, "pairs": []}]})"})
    {
        config = LoadAssetConfig();
        SetTables(std::string(R"({"scoreLimits": [1000], "forcePuzzleTimers": [],
            "way1SelectorConfigs": [{"id": "1001", "items": [{"value": 18, "algorithm": 1}]}],
            "floorConfigs": [{"id": "1001", "groups": [)") + group + "]}]}");
        LogCapture log;
        const auto flow = MakeFlow();

        ExpectThreeFigures(Deal(*flow));
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << group;
    }
}

TEST_F(AdaptiveFlowTest, RatingFollowsTheBestScoreOfEveryRequest)
{
    fixture.save.History = {Game(800, 0, 0, 0, 0)};
    user.BestEndlessModeScore = 1000;
    const auto flow = MakeFlow();
    // The two maxima have different sources: 800 comes from the saved games, 1000 from the user's
    // best score.
    EXPECT_EQ(flow->Info.maxScore, 800);
    EXPECT_EQ(flow->Info.maxScoreEver, 1000);

    // The best score changes after the flow was created, so the deal has to rate the player anew.
    // The best-score term alone is now 5400, and 5400 * 1.5 * 0.5 = 4050 is well above the 954 of
    // level 2.
    user.BestEndlessModeScore = 9000;
    Deal(*flow);
    EXPECT_EQ(flow->Info.maxScoreEver, 9000);
    EXPECT_GT(flow->Info.level, 1);
}

TEST_F(AdaptiveFlowTest, ReviveDealsTheRescueSetWithoutForcingAPuzzle)
{
    // This timer is due at once and the field has room for a puzzle, so an ordinary deal would
    // force one. A revive must leave the timers aside.
    SetTables(R"({"forcePuzzleTimers": [{"min": 0, "max": 1}]})");
    const auto flow = MakeFlow();
    MakeRoomForAPuzzle();

    GeneratedFigures figures;
    flow->GetForRevive(fixture.field, figures);

    ExpectThreeFigures(figures);
    EXPECT_EQ(figures[0]->ID, FiguresConfig::REVIVE_FIGURE_ID);
    EXPECT_EQ(figures[2]->ID, FiguresConfig::REVIVE_FIGURE_ID);
    EXPECT_EQ(fixture.save.PuzzleCount, 0);
}

TEST_F(AdaptiveFlowTest, ReviveWithoutARescueGeneratorLogsAndStillDealsThreeFigures)
{
    // Compares the exact class, so the other generators stay in the list. It runs before the flow
    // is created.
    std::erase_if(config->endlessModeGenerationFlowConfig.generators,
        [](const auto& generator) { return typeid(*generator) == typeid(SavePlayerGenerator); });
    LogCapture log;
    const auto flow = MakeFlow();

    GeneratedFigures figures;
    flow->GetForRevive(fixture.field, figures);

    ExpectThreeFigures(figures);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "generation flow table generators: no SavePlayerGenerator"));
}

TEST_F(AdaptiveFlowTest, FinishedGamesKeepTheLastFiveRecords)
{
    const auto flow = MakeFlow();
    // Six games are one more than the history holds. The oldest, with 100 points, drops out, and
    // the rest stay in order from oldest to newest.
    for (int game = 1; game <= 6; ++game)
    {
        fixture.save.Score = game * 100;
        flow->SaveHistoryItem();
    }
    ASSERT_EQ(fixture.save.History.size(), 5u);
    EXPECT_EQ(fixture.save.History.front().score, 200);
    EXPECT_EQ(fixture.save.History.back().score, 600);
}

// ---- The older flow and the choice of flow ----

class OlderFlowTest : public AdaptiveFlowTest
{
protected:
    const DifficultyPreset* Preset() const { return config->endlessModeDifficultyProgressConfig.GetPreset(); }
};

TEST_F(OlderFlowTest, ReviveSetIsTheCellTwiceAndOneFittingFigureInEveryRotation)
{
    MakeRoomForAPuzzle();
    FieldState field(8, 8);
    field.CopyFrom(fixture.field);
    OldEndlessModeGenerationFlow flow(fixture.save, *config, Preset());
    std::set<std::size_t> otherFigurePositions;
    // The older flow draws from the global random generator, so each seed makes one repeatable
    // set. Sixty seeds give the odd figure enough chances to turn up in all three slots.
    for (std::uint64_t seed = 1; seed <= 60; ++seed)
    {
        Random::InitState(seed);
        GeneratedFigures figures;
        flow.GetForRevive(fixture.field, figures);

        ExpectThreeFigures(figures);
        // At least two and not exactly two, because the fitting figure may turn out to be the
        // single cell itself.
        ASSERT_GE(std::ranges::count(figures, config->figuresConfig.GetByID(FiguresConfig::REVIVE_FIGURE_ID)), 2);
        for (std::size_t i = 0; i < figures.size(); ++i)
        {
            EXPECT_TRUE(field.CanFitOnField(*figures[i]));
            if (figures[i]->ID != FiguresConfig::REVIVE_FIGURE_ID)
                otherFigurePositions.insert(i);
        }
    }
    EXPECT_EQ(otherFigurePositions, (std::set<std::size_t>{0, 1, 2}));
}

TEST_F(OlderFlowTest, DealsThreeFiguresAndKeepsNoHistory)
{
    OldEndlessModeGenerationFlow flow(fixture.save, *config, Preset());
    ExpectThreeFigures(Deal(flow));
    flow.SaveHistoryItem();
    // The call is accepted but writes nothing, unlike in the adaptive flow.
    EXPECT_TRUE(fixture.save.History.empty());
}

TEST_F(OlderFlowTest, FlowTypeOneIsAdaptiveAndAnyOtherIsTheOlderFlow)
{
    struct Case
    {
        int flowType;
        bool adaptive;
        bool logged;
    };
    // Type 0 chooses the older flow silently. Unknown types, negative ones included, get the same
    // flow but log an error.
    for (const Case& c : {Case{1, true, false}, Case{0, false, false}, Case{2, false, true}, Case{-1, false, true}})
    {
        LogCapture log;
        const auto flow = GenerationFlowFactory::Create(c.flowType, user, fixture.save, *config, Preset());

        EXPECT_EQ(dynamic_cast<EndlessModeGenerationFlow*>(flow.get()) != nullptr, c.adaptive) << c.flowType;
        EXPECT_EQ(dynamic_cast<OldEndlessModeGenerationFlow*>(flow.get()) != nullptr, !c.adaptive) << c.flowType;
        EXPECT_EQ(log.Contains(LogLevel::Error, "flow type " + std::to_string(c.flowType) + " not implemented!"), c.logged)
            << c.flowType;
    }
}

} // namespace
} // namespace bw
