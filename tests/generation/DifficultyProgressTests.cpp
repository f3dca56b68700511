/*
 * Checks how a player's recent results and score decide which figures fill a tray of three. The
 * results are summed to pick a preset, the score picks one of its rule sets, and RuleDrivenFill
 * then takes figures from at most one rule, from fitting draws and from random draws, in that
 * order. Presets, rule sets, result memory and the fill are tested on small hand-written data. The
 * last tests read the shipped config files, so a change in design data alone can make them fail.
 */
#include "generation/DifficultyProgressConfig.h"
#include "generation/RuleDrivenFill.h"

#include "LiveFieldTestSupport.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "generation/FindBestFigureGenerator.h"
#include "generation/FitOnFieldFigureGenerator.h"
#include "generation/PuzzleSolverGenerator.h"
#include "generation/RandomFigureGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bw {
namespace {

using namespace testing;

DifficultyProgressConfig Progression(const std::string& data)
{
    DifficultyProgressConfig config;
    ReadValue(nlohmann::json::parse(R"({"m_data": )" + data + "}"), config);
    return config;
}

constexpr int NONE = -100;

// The lowest sum of the chosen preset, NONE for none.
int ChosenFrom(const DifficultyProgressConfig& config, const std::vector<int>& progress)
{
    const DifficultyPreset* preset = config.GetPreset(progress);
    return preset == nullptr ? NONE : preset->from;
}

// ---- Presets and rule sets ------------------------------------------------------------------------------------

TEST(DifficultyProgressConfigTest, ChoosesThePresetHoldingTheSumOrTheNearestEnd)
{
    const DifficultyProgressConfig config = Progression(
        R"({"presets": [{"from": -5, "to": -1}, {"from": 0, "to": 2}, {"from": 3, "to": 5}]})");
    // Results are added up first: {2, 2} gives 4, inside 3 to 5, and {-1, 1, -1} gives -1, the
    // upper end of the first preset. Empty progress counts as 0. Sums outside the whole range go
    // to the nearest end, so -7 gives the first preset and 9 the last.
    const std::pair<std::vector<int>, int> cases[] = {{{-7}, -5}, {{-1}, -5}, {{}, 0}, {{0}, 0}, {{2, 2}, 3},
        {{1, 1, 1, 1}, 3}, {{9}, 3}, {{-1, 1, -1}, -5}};
    for (const auto& [progress, expected] : cases)
        EXPECT_EQ(ChosenFrom(config, progress), expected) << ::testing::PrintToString(progress);
}

TEST(DifficultyProgressConfigTest, ASumInAGapOrNoPresetChoosesNone)
{
    // Only sums beyond either end are moved to a preset; 3 lies between 2 and 4 and gets none, so
    // a caller has to expect null.
    const DifficultyProgressConfig gap = Progression(R"({"presets": [{"from": 0, "to": 2}, {"from": 4, "to": 6}]})");
    EXPECT_EQ(ChosenFrom(gap, {3}), NONE);
    EXPECT_EQ(ChosenFrom(gap, {1, 1, 1, 1}), 4);
    EXPECT_EQ(Progression("{}").GetPreset(), nullptr);
}

TEST(DifficultyProgressConfigTest, RemoteResultValuesCannotOverflowTheSum)
{
    const DifficultyProgressConfig config =
        Progression(R"({"presets": [{"from": -5, "to": 5}, {"from": 6, "to": 9}]})");
    // The true sum is 4294967294, above both presets, so the last one is right. In 32 bits it
    // would typically wrap to -2 and land in the preset from -5 to 5.
    EXPECT_EQ(ChosenFrom(config, {2147483647, 2147483647}), 6);
}

TEST(DifficultyProgressConfigTest, RuleSetsApplyUpToTheirScoreAndTheLastBeyond)
{
    DifficultyPreset preset;
    EXPECT_EQ(preset.GetRules(0), nullptr);
    EXPECT_EQ(preset.GetFitOnFieldFiguresCount(0), 0);
    preset.generationRules = {{200, {}, 3}, {1000, {}, 1}};
    // The score limit of a rule set is inclusive: 200 still takes the first set and 201 the
    // second, while 5000 lies beyond both and stays with the last.
    const std::pair<int, int> cases[] = {{0, 3}, {150, 3}, {200, 3}, {201, 1}, {1000, 1}, {5000, 1}};
    for (const auto& [score, fitCount] : cases)
    {
        ASSERT_NE(preset.GetRules(score), nullptr);
        EXPECT_EQ(preset.GetRules(score)->fitOnFieldFiguresCount, fitCount) << "score " << score;
        EXPECT_EQ(preset.GetFitOnFieldFiguresCount(score), fitCount) << "score " << score;
    }
}

// ---- Progress memory and the remote override -------------------------------------------------------------------

class DifficultyRemoteTest : public ::testing::Test
{
protected:
    DifficultyProgressConfig config = Progression(R"({"winValue": 1, "loseValue": -1, "memoryCapacity": 5,
        "presets": [{"from": -9, "to": 0}, {"from": 1, "to": 9}]})");
};

TEST_F(DifficultyRemoteTest, AResultGoesInFrontAndTheOldestBeyondTheCapacityDrops)
{
    config.Initialize("");
    std::vector<int> memory = {1, 1, -1, 1, 1};
    config.RecordResult(memory, false);
    // The loss goes in front as -1 and the last 1 drops out, leaving -1 + 1 + 1 - 1 + 1 = 1, the
    // lowest sum of the second preset.
    EXPECT_EQ(memory, (std::vector<int>{-1, 1, 1, -1, 1}));
    EXPECT_EQ(ChosenFrom(config, memory), 1) << "sum 1";

    std::vector<int> fresh;
    config.RecordResult(fresh, true);
    EXPECT_EQ(fresh, std::vector<int>{1});
}

TEST_F(DifficultyRemoteTest, TheRemoteValuesAndCapacityServeWhileThePresetsStayTheDesignOnes)
{
    config.Initialize(R"({"winValue": 4, "loseValue": -3, "memoryCapacity": 2, "presets": [{"from": 0, "to": 0}]})");
    std::vector<int> memory = {1, 1, 1, 1, 1};
    config.RecordResult(memory, true);
    EXPECT_EQ(memory, (std::vector<int>{4, 1}));
    config.RecordResult(memory, false);
    EXPECT_EQ(memory, (std::vector<int>{-3, 4}));
    // With the remote preset from 0 to 0 in use, the sum 7 would give 0; the design preset from 1
    // to 9 gives 1.
    EXPECT_EQ(ChosenFrom(config, {7}), 1) << "the presets stay the design-time ones";
}

TEST_F(DifficultyRemoteTest, ANegativeRemoteCapacityIsUnreadableAndTheDesignDataServes)
{
    LogCapture log;
    config.Initialize(R"({"memoryCapacity": -1})");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Error while deserializing json! See error text below"));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(config.ConfigData().memoryCapacity, 5);
    std::vector<int> memory;
    config.RecordResult(memory, false);
    EXPECT_EQ(memory, std::vector<int>{-1});
}

// ---- Rule-driven fill -----------------------------------------------------------------------------------------

// A single cell completes row 0; two dominoes complete row 7 and free room for the line of five, which fits nowhere
// now. Nothing wider than a domino and no square fits.
const std::vector<std::string> RULES_FIELD = {
    "#######.", ".#..#..#", "#..#..#.", ".#..#..#", "#..#..#.", ".#..#..#", "#..#..#.", "##..##.."};

// The four generators of a game. The fitting draws give dominoes and the random draws squares, so the entries show
// where each figure came from.
struct Generators
{
    explicit Generators(const std::vector<int>& bestFitList) : config(ConfigWithBestFitList(bestFitList))
    {
        // The generators are already built when this body runs, so the puzzle part of the config
        // is filled in after the solver's construction.
        ReadValue(nlohmann::json::parse(R"({"figuresToSolveList": [{"id": 2}], "notFitFiguresList": [{"id": 16}],
            "m_orderLists": [{"list": [0, 1, 2, 3, 4, 5, 6, 7]}]})"), config->puzzleSolverGeneratorConfig);
    }

    std::vector<int> Fill(const DifficultyPreset* preset, const FieldMatrix& field, int score = 0)
    {
        GeneratedFigures figures;
        RuleDrivenFill(findBest, puzzleSolver, fitOnField, random).Fill(preset, score, field, figures);
        return Ids(figures);
    }

    // Must stay above the generators: members are built in order of declaration, and each
    // generator takes *config when it is built.
    std::unique_ptr<GameConfig> config;
    FindBestFigureGenerator findBest{*config};
    PuzzleSolverGenerator puzzleSolver{*config};
    // The square weighs as much as the domino here but does not fit RULES_FIELD, so it cannot come
    // from this generator. A square in a tray is therefore a random figure.
    FitOnFieldFigureGenerator fitOnField{
        *config, Weights(nlohmann::json::parse(R"([{"weights": [{"ID": 2, "Weight": 1}, {"ID": 4, "Weight": 1}]}])"))};
    RandomFigureGenerator random{*config, Weights(nlohmann::json::parse(R"([{"weights": [{"ID": 4, "Weight": 1}]}])"))};
};

DifficultyPreset PresetWith(std::vector<FiguresGenerationRule> rulesList, int fitCount)
{
    return {-1, 1, 0, {{1000000, std::move(rulesList), fitCount}}};
}

// The second value is the chance in percent: 100 makes a rule apply without fail and 0 keeps it
// from applying, which takes luck out of the cases below.
constexpr FiguresGenerationRule FIND_BEST{FiguresGenerationRuleType::FindBestFigure, 100};
constexpr FiguresGenerationRule PUZZLE{FiguresGenerationRuleType::PuzzleSolver, 100};
constexpr FiguresGenerationRule NEVER_PUZZLE{FiguresGenerationRuleType::PuzzleSolver, 0};
constexpr FiguresGenerationRule UNKNOWN{static_cast<FiguresGenerationRuleType>(7), 100};

class RuleDrivenFillTest : public ::testing::Test
{
protected:
    RuleDrivenFillTest() { Random::InitState(11); }

    DrawnField field{RULES_FIELD};
};

TEST_F(RuleDrivenFillTest, AppliesAtMostOneRuleThenFittingThenRandomFigures)
{
    struct Case
    {
        const char* name;
        std::vector<int> bestFitList;
        DifficultyPreset preset;
        std::vector<int> expected;
    };
    // The fitting count includes what the rule added, so a count of 2 after CELL leaves room for
    // one domino, and a square fills the tray. LINE3_H fits nowhere, yet its rule ends the walk:
    // had PUZZLE run next, the third figure would be LINE5_H. The unknown rule ends it too, since
    // FIND_BEST would have put CELL first. A count of 5 is cut to the three places.
    const Case cases[] = {
        {"BestFitCountsAsAFittingFigure", {CELL}, PresetWith({FIND_BEST}, 2), {CELL, DOMINO_H, SQUARE}},
        {"ABestFitThatFindsNothingStillEndsTheWalk", {LINE3_H}, PresetWith({FIND_BEST, PUZZLE}, 2),
            {DOMINO_H, DOMINO_H, SQUARE}},
        {"AFullPuzzleLeavesNothingToDraw", {CELL}, PresetWith({PUZZLE, FIND_BEST}, 2), {DOMINO_H, DOMINO_H, LINE5_H}},
        {"ASkippedRuleLetsTheNextApply", {CELL}, PresetWith({NEVER_PUZZLE, FIND_BEST}, 1), {CELL, SQUARE, SQUARE}},
        {"NoRuleApplies", {CELL}, PresetWith({NEVER_PUZZLE}, 1), {DOMINO_H, SQUARE, SQUARE}},
        {"AnUnknownRuleAppliesAndAddsNothing", {CELL}, PresetWith({UNKNOWN, FIND_BEST}, 1),
            {DOMINO_H, SQUARE, SQUARE}},
        {"NoFittingFigures", {CELL}, PresetWith({}, 0), {SQUARE, SQUARE, SQUARE}},
        {"FittingFiguresFillAtMostTheTray", {CELL}, PresetWith({FIND_BEST}, 5), {CELL, DOMINO_H, DOMINO_H}},
    };
    for (const Case& c : cases)
    {
        Generators generators(c.bestFitList);
        EXPECT_EQ(generators.Fill(&c.preset, field.field), c.expected) << c.name;
    }
}

TEST_F(RuleDrivenFillTest, WithoutRulesForTheScoreTheTrayGetsRandomFiguresAndAnErrorLine)
{
    Generators generators({CELL});
    const DifficultyPreset withoutRuleSets;
    // The cast gives both elements the same pointer type; with a bare nullptr the element type of
    // the braced list could not be deduced.
    for (const DifficultyPreset* preset : {static_cast<const DifficultyPreset*>(nullptr), &withoutRuleSets})
    {
        LogCapture log;
        EXPECT_EQ(generators.Fill(preset, field.field, 40), (std::vector<int>{SQUARE, SQUARE, SQUARE}));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "There are no generation rules for score 40"));
    }
}

TEST_F(RuleDrivenFillTest, TheChanceOfARuleIsAPercentage)
{
    Generators generators({CELL});
    // The fitting count is 0, so the first figure is CELL when the rule applied and SQUARE when it
    // did not.
    const DifficultyPreset sometimes = PresetWith({{FiguresGenerationRuleType::FindBestFigure, 30}}, 0);
    int applied = 0;
    for (int i = 0; i < 1000; ++i)
        applied += generators.Fill(&sometimes, field.field).front() == CELL ? 1 : 0;
    // A chance of 30 percent gives 300 of 1000 fills on average, with a standard deviation of
    // about 14.5. The bounds lie 60 away, a little over four deviations, and the fixed seed makes
    // the count repeatable.
    EXPECT_GT(applied, 240);
    EXPECT_LT(applied, 360);
}

// ---- Shipped design data --------------------------------------------------------------------------------------

class ShippedProgressionTest : public ::testing::TestWithParam<const char*>
{
protected:
    DifficultyProgressConfig config = [] {
        DifficultyProgressConfig read;
        ReadValue(ShippedConfigJson(GetParam()), read);
        return read;
    }();
};

TEST_P(ShippedProgressionTest, EverySumTheMemoryCanReachHasAPresetWithRules)
{
    const DifficultyProgressConfig::Data& data = config.ConfigData();
    // The 0 keeps the sum of an empty memory in the range even if both values had the same sign.
    // With a capacity of 5 and values of 1 and -1 the range is -5 to 5.
    const int lowest = data.memoryCapacity * std::min({data.winValue, data.loseValue, 0});
    const int highest = data.memoryCapacity * std::max({data.winValue, data.loseValue, 0});
    for (int sum = lowest; sum <= highest; ++sum)
    {
        const DifficultyPreset* preset = config.GetPreset(std::vector<int>{sum});
        ASSERT_NE(preset, nullptr) << "sum " << sum;
        EXPECT_FALSE(preset->generationRules.empty()) << "sum " << sum;
    }
}

// A player who keeps losing is dealt at least as many fitting figures as one who keeps winning, at every score.
TEST_P(ShippedProgressionTest, AHigherSumNeverDealsMoreFittingFigures)
{
    const DifficultyProgressConfig::Data& data = config.ConfigData();
    for (int score : {0, 100, 200, 300, 600, 1000, 2500, 5000, 20000})
    {
        // Comparing neighbours is enough: if no single step up raises the count, no higher sum in
        // the range does. The loop stops one short of the capacity because the body also looks at
        // sum + 1.
        for (int sum = -data.memoryCapacity; sum < data.memoryCapacity; ++sum)
        {
            const int lower = config.GetPreset(std::vector<int>{sum})->GetFitOnFieldFiguresCount(score);
            const int higher = config.GetPreset(std::vector<int>{sum + 1})->GetFitOnFieldFiguresCount(score);
            EXPECT_GE(lower, higher) << "sums " << sum << " and " << sum + 1 << " at score " << score;
        }
    }
}

TEST_P(ShippedProgressionTest, TheFirstTraysOfANewPlayerAllFit)
{
    // Called without progress, GetPreset must pick a preset whose fitting count equals the whole
    // tray of three.
    EXPECT_EQ(config.GetPreset()->GetFitOnFieldFiguresCount(0), 3);
}

INSTANTIATE_TEST_SUITE_P(BothModes, ShippedProgressionTest,
    ::testing::Values("EndlessModeDifficultyProgressConfig.json", "QuestDifficultyProgressConfig.json"));

} // namespace
} // namespace bw
