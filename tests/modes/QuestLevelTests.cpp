/*
 * Checks quest configuration in two parts. The first feeds small JSON records to the config types
 * and follows a goal from its authored value, through SetMultipliers, to the value in force that
 * TargetScore() and Gems() return. The second loads the assets folder once and walks through every
 * quest, bundle and level, looking for content that could not be played, won or drawn. The Expect
 * helpers work on the authored data, before any multiplier.
 */
#include "board/FigureConfig.h"
#include "board/FiguresConfig.h"
#include "board/PredefinedFigure.h"
#include "board/WeightsGroup.h"
#include "engine/Log.h"
#include "modes/quest/QuestConfig.h"
#include "modes/quest/QuestLevelConfig.h"
#include "modes/quest/QuestLevelsBundleConfig.h"
#include "modes/quest/QuestPicturesColorsConfig.h"
#include "services/ConfigJson.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bw {
namespace {

// Malformed text makes the parser throw and a wrong value makes ReadValue throw, so a bad record
// fails the calling test without further checks.
template <class T>
T FromJson(const std::string& text)
{
    return ReadValue<T>(nlohmann::json::parse(text));
}

// The returned level has no goal in force yet; callers apply SetMultipliers themselves.
QuestLevelConfig ScoreLevel(int targetScore)
{
    return FromJson<QuestLevelConfig>(R"({"m_data": {"LevelType": 0, "TargetScore": )" + std::to_string(targetScore) +
        "}}");
}

// Red (15) stands before blue (11) so that a list sorted by kind would be noticed, and the target
// of 500 is there to show that a gem level ignores it.
QuestLevelConfig GemLevel()
{
    return FromJson<QuestLevelConfig>(R"({"m_data": {"LevelType": 1, "TargetScore": 500,
        "Gems": [{"gem": 15, "count": 3}, {"gem": 11, "count": 1}]}})");
}

// Needs goals in force: value() throws if SetMultipliers has not given the level its gem list.
std::vector<int> Counts(const QuestLevelConfig& level)
{
    std::vector<int> counts;
    for (const QuestLevelData::GemCount& gem : level.Gems().value())
        counts.push_back(gem.count);
    return counts;
}

TEST(QuestLevelDataTest, ANewRecordHoldsTheAuthoringDefaults)
{
    const QuestLevelData data;
    EXPECT_EQ(data.FieldSizeX, 8);
    EXPECT_EQ(data.FieldSizeY, 8);
    EXPECT_TRUE(data.Field.empty());
    EXPECT_TRUE(data.PredefinedFigures.empty());
    EXPECT_EQ(data.LevelType, QuestLevelType::Score);
    EXPECT_EQ(data.TargetScore, 200);
    EXPECT_TRUE(data.Gems.empty());
    EXPECT_TRUE(data.AddGemsInFigures);
    EXPECT_EQ(data.AddGemInFigureChance, 50);
    EXPECT_FALSE(data.UseCustomFiguresWeightsList);
    EXPECT_TRUE(data.CustomWeightsList.empty());
    EXPECT_EQ(FromJson<QuestLevelData>("{}"), data) << "absent members keep the defaults";
}

TEST(QuestLevelDataTest, ReadsEveryMemberOfTheAuthoredRecord)
{
    // Each value differs from its default, so a member that is not read fails its check.
    // CustomWeightsList is JSON inside a string and has to come through as plain text, not parsed.
    const QuestLevelData data = FromJson<QuestLevelData>(R"({"FieldSizeX": 2, "FieldSizeY": 1, "Field": [-1, 13],
        "PredefinedFigures": [{"id": 4}, {"id": 6}], "LevelType": 1, "TargetScore": 90,
        "Gems": [{"gem": 13, "count": 2}], "AddGemsInFigures": false, "AddGemInFigureChance": 70,
        "UseCustomFiguresWeightsList": true, "CustomWeightsList": "[{\"weights\": []}]"})");
    EXPECT_EQ(data.FieldSizeX, 2);
    EXPECT_EQ(data.FieldSizeY, 1);
    EXPECT_EQ(data.Field, (std::vector<int>{-1, 13}));
    EXPECT_EQ(data.PredefinedFigures, (std::vector<PredefinedFigure>{{4}, {6}}));
    EXPECT_EQ(data.LevelType, QuestLevelType::Gems);
    EXPECT_EQ(data.TargetScore, 90);
    EXPECT_EQ(data.Gems, (std::vector<QuestLevelData::GemCount>{{RectType::GemOrange, 2}}));
    EXPECT_FALSE(data.AddGemsInFigures);
    EXPECT_EQ(data.AddGemInFigureChance, 70);
    EXPECT_TRUE(data.UseCustomFiguresWeightsList);
    EXPECT_EQ(data.CustomWeightsList, R"([{"weights": []}])");
}

TEST(QuestLevelDataTest, AMisspelledValueNamesWhereItIs)
{
    try
    {
        // The first entry is valid, so the reported path has to carry the index 1 of the entry
        // that fails. FAIL is reached only if nothing is thrown.
        FromJson<QuestLevelConfig>(R"({"m_data": {"Gems": [{"gem": 11, "count": 2}, {"gem": "red"}]}})");
        FAIL() << "a text where a gem kind belongs is not read";
    }
    catch (const JsonReadError& error)
    {
        EXPECT_EQ(error.Path(), "m_data.Gems[1].gem");
    }
}

TEST(QuestLevelDataTest, TheGemChanceMattersOnlyWhereFiguresMayCarryGems)
{
    struct Case
    {
        QuestLevelType Type;
        bool AddGemsInFigures;
        bool Shown;
    };
    // The chance needs both a gem level and the flag; either one missing hides it.
    const Case cases[] = {
        {QuestLevelType::Gems, true, true},
        {QuestLevelType::Gems, false, false},
        {QuestLevelType::Score, true, false},
    };
    for (const Case& c : cases)
    {
        QuestLevelData data;
        data.LevelType = c.Type;
        data.AddGemsInFigures = c.AddGemsInFigures;
        EXPECT_EQ(data.ShowAddGemInFigureChance(), c.Shown)
            << static_cast<int>(c.Type) << " " << c.AddGemsInFigures;
    }
}

TEST(QuestLevelGoalsTest, NoGoalIsInForceBeforeTheMultipliersApply)
{
    // Both levels have authored goals, yet the getters answer 0 and no value until SetMultipliers
    // has run. Authored values are read through Data().
    EXPECT_EQ(ScoreLevel(200).TargetScore(), 0);
    EXPECT_FALSE(GemLevel().Gems().has_value());
}

TEST(QuestLevelGoalsTest, ScoreGoalsScaleInSinglePrecisionAndHalvesGoToTheEvenNeighbour)
{
    struct Case
    {
        int Target;
        int Percent;
        int Expected;
    };
    // Rounding picks the even neighbour on a tie, so 2.5 gives 2 but 7.5 gives 8. For 16777217 at
    // 101 % the product 1694498917 becomes the float 1694498944, a hundredth of it is 16944989.44,
    // and the nearest float is 16944990. A float could not hold 16777219 either, hence the
    // unscaled path at 100 %. Twice 2000000000 exceeds int and is held at its maximum.
    const Case cases[] = {
        {200, 100, 200},
        {200, 150, 300},
        {5, 50, 2},                 // 2.5
        {15, 50, 8},                // 7.5
        {25, 50, 12},               // 12.5
        {7, 133, 9},                // 9.31
        {7, 0, 0},
        {16777217, 101, 16944990},  // the product has no exact single-precision form
        {16777219, 100, 16777219},  // kept as authored, not passed through a float
        {2000000000, 200, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases)
    {
        QuestLevelConfig level = ScoreLevel(c.Target);
        // The gem percentage is a fixed 300, so swapped arguments would show: 200 at 100 % would
        // come out as 600.
        level.SetMultipliers(c.Percent, 300);
        EXPECT_EQ(level.TargetScore(), c.Expected) << c.Target << " at " << c.Percent << " %";
        EXPECT_FALSE(level.Gems().has_value()) << "a score level has no gem goals";
    }
}

TEST(QuestLevelGoalsTest, GemGoalsScaleOnceInTheirAuthoredOrderAndKeepTheFirstScaling)
{
    struct Case
    {
        int Percent;
        std::vector<int> Counts;
    };
    // At 150 % the counts 3 and 1 become 4.5 and 1.5, rounded to the even 4 and 2. At 40 % they
    // become 1.2 and 0.4, so 1 and 0; a goal scaled down to 0 stays in the list.
    const Case cases[] = {{100, {3, 1}}, {150, {4, 2}}, {40, {1, 0}}};
    for (const Case& c : cases)
    {
        QuestLevelConfig level = GemLevel();
        level.SetMultipliers(300, c.Percent);
        EXPECT_EQ(Counts(level), c.Counts) << c.Percent << " %";
        EXPECT_EQ(level.Gems()->at(0).gem, RectType::GemRed);
        EXPECT_EQ(level.Gems()->at(1).gem, RectType::GemBlue);
        EXPECT_EQ(level.TargetScore(), 0) << "a gem level has no score goal";
        // Gem goals are scaled once and a later call leaves them alone. Score goals behave
        // differently: they are worked out anew on each call, as the override test below relies
        // on.
        level.SetMultipliers(100, 200);
        EXPECT_EQ(Counts(level), c.Counts) << "a second call keeps the first scaling";
    }
    EXPECT_EQ(GemLevel().Data().Gems[0].count, 3) << "the authored goals stay as they are";
}

TEST(QuestLevelGoalsTest, ALevelOfAnUnknownTypeGetsNoGoals)
{
    // Type 7 is read without an error but matches neither kind of goal, so even the listed gem
    // count does not come into force.
    QuestLevelConfig level = FromJson<QuestLevelConfig>(R"({"m_data": {"LevelType": 7, "Gems": [{"count": 2}]}})");
    level.SetMultipliers(150, 150);
    EXPECT_EQ(level.TargetScore(), 0);
    EXPECT_FALSE(level.Gems().has_value());
}

TEST(QuestLevelGoalsTest, ANegativeMultiplierIsLoggedAndKeepsTheAuthoredGoals)
{
    LogCapture log;
    QuestLevelConfig scoreLevel = ScoreLevel(250);
    QuestLevelConfig gemLevel = GemLevel();
    // Each level gets the negative value in the argument it uses, and 100 in the other. The goals
    // still come into force, unscaled: 250 here and not the 0 of a level without multipliers.
    scoreLevel.SetMultipliers(-1, 100);
    gemLevel.SetMultipliers(100, -50);
    EXPECT_EQ(scoreLevel.TargetScore(), 250);
    EXPECT_EQ(Counts(gemLevel), (std::vector<int>{3, 1}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Quest goal multiplier -1 is negative, the authored goals stay"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Quest goal multiplier -50 is negative, the authored goals stay"));
}

TEST(QuestLevelGoalsTest, OverrideDataReplacesTheRecordButNotTheGoalsAlreadyInForce)
{
    QuestLevelConfig level = ScoreLevel(200);
    level.SetMultipliers(150, 100);
    QuestLevelData replacement;
    replacement.TargetScore = 40;
    // Data() changes at once to 40, while the goal in force stays at 200 * 1.5 = 300. Only the
    // next SetMultipliers call takes up the new record and gives 40 * 1.5 = 60.
    level.SetOverrideData(replacement);
    EXPECT_EQ(level.Data().TargetScore, 40);
    EXPECT_EQ(level.TargetScore(), 300);
    level.SetMultipliers(150, 100);
    EXPECT_EQ(level.TargetScore(), 60);
}

TEST(QuestLevelsBundleConfigTest, KeepsItsLevelsInPlayOrder)
{
    const QuestLevelsBundleConfig bundle = FromJson<QuestLevelsBundleConfig>(R"({"id": 4, "m_levels": [
        {"m_data": {"TargetScore": 10}}, {"m_data": {"TargetScore": 20}}, {"m_data": {"TargetScore": 30}}]})");
    EXPECT_EQ(bundle.id, 4);
    std::vector<int> targets;
    for (const QuestLevelConfig& level : bundle.Levels())
        targets.push_back(level.Data().TargetScore);
    EXPECT_EQ(targets, (std::vector<int>{10, 20, 30}));
}

TEST(QuestConfigTest, AnOverrideAboveZeroReplacesTheDuration)
{
    QuestConfig quest;
    EXPECT_EQ(quest.QuestDurationMinutes(), 8640);
    // The cases share one quest, so 0 after 30 also shows that an override can be withdrawn. Zero
    // and negative values both bring back the default of 8640 minutes, which is six days.
    const std::pair<int, int> overrideAndMinutes[] = {{30, 30}, {0, 8640}, {1, 1}, {-5, 8640}};
    for (const auto& [duration, minutes] : overrideAndMinutes)
    {
        quest.SetOverrideDuration(duration);
        EXPECT_EQ(quest.QuestDurationMinutes(), minutes) << "override " << duration;
        EXPECT_EQ(quest.DurationAsTimeSpan(), std::chrono::minutes(minutes));
    }
}

TEST(QuestConfigTest, ReadsTheAuthoredQuest)
{
    const QuestConfig quest = FromJson<QuestConfig>(R"({"questID": 3, "questDuration": 60, "levelsBundleID": 5,
        "m_levelsCount": 2, "tiles": [0, 4, -1, 2]})");
    EXPECT_EQ(quest.questID, 3);
    EXPECT_EQ(quest.levelsBundleID, 5);
    EXPECT_EQ(quest.LevelsCount(), 2);
    EXPECT_EQ(quest.tiles, (std::vector<int>{0, 4, -1, 2}));
    EXPECT_EQ(quest.DurationAsTimeSpan(), std::chrono::hours(1));
    // The override can also come from the JSON itself, where 15 wins over the authored 60.
    EXPECT_EQ(FromJson<QuestConfig>(R"({"questDuration": 60, "m_overrideDuration": 15})").QuestDurationMinutes(), 15);
}

// A palette with deliberate clashes. As bytes, 0.2 * 255 = 51 and 0.2001 * 255 = 51.03 are the
// same, so lookup by colour cannot tell entries 2 and 4 apart. ID 3 appears with blue first and
// green later.
class QuestPicturesColorsConfigTest : public ::testing::Test
{
protected:
    // Entries 2 and 4 share their bytes, entries 3 and 5 their ID.
    QuestPicturesColorsConfig palette = FromJson<QuestPicturesColorsConfig>(R"({"m_colors": [
        {"id": 1, "color": {"r": 1, "g": 0, "b": 0}},
        {"id": 2, "color": {"r": 0.2, "g": 0.4, "b": 0.6}},
        {"id": 3, "color": {"r": 0, "g": 0, "b": 1}},
        {"id": 4, "color": {"r": 0.2001, "g": 0.4, "b": 0.6}},
        {"id": 3, "color": {"r": 0, "g": 1, "b": 0}}]})");
};

TEST_F(QuestPicturesColorsConfigTest, GetColorFindsTheFirstEntryWithTheID)
{
    // The entries name no alpha, and it reads as 1. For ID 3 the blue entry wins; the green one
    // cannot be reached by ID.
    EXPECT_EQ(palette.GetColor(1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(palette.GetColor(3), (Color{0, 0, 1, 1}));
    EXPECT_FALSE(palette.GetColor(0).has_value());
    EXPECT_FALSE(palette.GetColor(9).has_value());
}

TEST_F(QuestPicturesColorsConfigTest, GetIDComparesTheEightBitColourAndIgnoresAlpha)
{
    // Four tenths of one byte step: 255 - 0.4 still rounds to 255 and 0.4 to 0, so such a colour
    // matches exactly the same bytes.
    constexpr float LESS_THAN_HALF_A_STEP = 0.4f / 255.0f;
    struct Case
    {
        const char* Name;
        Color Probe;
        std::optional<int> ID;
    };
    // Colour lookup takes the first entry with equal bytes, so the shared colour gives 2, not 4.
    // Green gives 3 although GetColor(3) returns blue. Channels outside 0 to 1 are clamped: 1.5
    // counts as 255 and -0.2 as 0.
    const Case cases[] = {
        {"exact", {1, 0, 0, 1}, 1},
        {"within half a step", {1 - LESS_THAN_HALF_A_STEP, LESS_THAN_HALF_A_STEP, LESS_THAN_HALF_A_STEP, 1}, 1},
        {"other alpha", {1, 0, 0, 0.25f}, 1},
        {"one step off", {1, 1.0f / 255.0f, 0, 1}, std::nullopt},
        {"bytes two entries share", {0.2f, 0.4f, 0.6f, 1}, 2},
        {"the later entry of a shared ID", {0, 1, 0, 1}, 3},
        {"beyond the channel range", {1.5f, -0.2f, 0, 1}, 1},
        {"none", {0.5f, 0.5f, 0.5f, 1}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(palette.GetID(c.Probe), c.ID) << c.Name;
}

std::filesystem::path ShippedAssets()
{
    // Climbs from this source file over modes and tests to the project root. It depends on the
    // path the compiler recorded and on the depth of this file, so moving the file means changing
    // the number of steps.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// The shipped quest content, checked for the authoring errors the game cannot repair while playing.
class ShippedQuestContentTest : public ::testing::Test
{
protected:
    // Read once for the suite: the checks only read it.
    static void SetUpTestSuite() { s_config = ConfigLoader::Load(ShippedAssets()); }
    // Releases the config when the suite ends and not at process exit. The m_config pointers of
    // the fixtures must not be used after this.
    static void TearDownTestSuite() { s_config.reset(); }

    // A fatal failure here keeps the test body from running, so the tests can use m_config without
    // checking it for null.
    void SetUp() override
    {
        ASSERT_NE(s_config, nullptr);
        m_config = s_config.get();
    }

    const QuestsList& Quests() const { return m_config->questsList; }

    // Returns the first bundle with the ID, or null if there is none. The pointer leads into the
    // shared config and is valid as long as that is loaded.
    const QuestLevelsBundleConfig* Bundle(int id) const
    {
        const auto& bundles = Quests().levelBundles;
        const auto found = std::find_if(
            bundles.begin(), bundles.end(), [id](const QuestLevelsBundleConfig& bundle) { return bundle.id == id; });
        return found == bundles.end() ? nullptr : &*found;
    }

    static inline std::unique_ptr<GameConfig> s_config;
    const GameConfig* m_config = nullptr;
};

// Compares against the first and last kind of two ranges, so it depends on the order of the
// enumerators: a kind added inside a range is accepted with no change here.
bool IsOrdinaryOrGem(int cell)
{
    return (cell >= static_cast<int>(RectType::OrdinaryBlue) && cell <= static_cast<int>(RectType::OrdinaryYellow)) ||
        (cell >= static_cast<int>(RectType::GemBlue) && cell <= static_cast<int>(RectType::GemQuestSpecific));
}

// Takes an int because field cells are stored as plain numbers; that lets it serve directly as a
// predicate over Field.
bool IsGem(int cell)
{
    return cell >= static_cast<int>(RectType::GemBlue) && cell <= static_cast<int>(RectType::GemQuestSpecific);
}

// The starting field as authored: an empty list is an empty field.
struct StartField
{
    // A reference, not a copy: the level has to outlive this object.
    const QuestLevelData& Level;

    // Cells are stored row by row, so on a field eight wide (3, 2) is index 3 + 2 * 8 = 19, and -1
    // marks a free cell. There is no range check here: x and y must lie on the field and a filled
    // list must have the full size.
    bool Occupied(int x, int y) const
    {
        return !Level.Field.empty() && Level.Field[static_cast<std::size_t>(x + y * Level.FieldSizeX)] != -1;
    }

    // A single free cell decides. With a width of 0 nothing is free, so the row counts as full and
    // the caller reports the level.
    bool FullRow(int y) const
    {
        for (int x = 0; x < Level.FieldSizeX; ++x)
            if (!Occupied(x, y))
                return false;
        return true;
    }

    bool FullColumn(int x) const
    {
        for (int y = 0; y < Level.FieldSizeY; ++y)
            if (!Occupied(x, y))
                return false;
        return true;
    }

    // Tries every cell as the figure's origin and stops at the first that works. The figure is
    // taken as authored, without turning it.
    bool Fits(const FigureConfig& figure) const
    {
        for (int y = 0; y < Level.FieldSizeY; ++y)
            for (int x = 0; x < Level.FieldSizeX; ++x)
                if (FitsAt(figure, x, y))
                    return true;
        return false;
    }

    // The bounds are tested before Occupied, which would otherwise read past the list or into the
    // next row. Just the upper bounds are tested, so the figure's cell offsets have to be zero or
    // more.
    bool FitsAt(const FigureConfig& figure, int x, int y) const
    {
        return std::all_of(figure.cells.begin(), figure.cells.end(),
            [&](const Vec2Int& cell)
            {
                const int cellX = x + cell.x;
                const int cellY = y + cell.y;
                return cellX < Level.FieldSizeX && cellY < Level.FieldSizeY && !Occupied(cellX, cellY);
            });
    }
};

void ExpectPlayableField(const QuestLevelData& level, const FiguresConfig& figures)
{
    const StartField field{level};
    if (!level.Field.empty())
    {
        // Has to come before the row and column checks, which index the list by the field size. A
        // failed ASSERT leaves this helper alone; the calling test goes on with the goal and the
        // next level.
        ASSERT_EQ(level.Field.size(), static_cast<std::size_t>(level.FieldSizeX * level.FieldSizeY));
        for (const int cell : level.Field)
            EXPECT_TRUE(cell == -1 || IsOrdinaryOrGem(cell)) << "cell kind " << cell;
    }
    for (int y = 0; y < level.FieldSizeY; ++y)
        EXPECT_FALSE(field.FullRow(y)) << "row " << y << " would clear before the first move";
    for (int x = 0; x < level.FieldSizeX; ++x)
        EXPECT_FALSE(field.FullColumn(x)) << "column " << x << " would clear before the first move";
    // Each shape is tried by itself on the starting field, not after the shapes before it have
    // been placed.
    for (const PredefinedFigure& predefined : level.PredefinedFigures)
    {
        const FigureConfig* figure = figures.GetByID(predefined.id);
        ASSERT_NE(figure, nullptr) << "shape " << predefined.id;
        EXPECT_TRUE(field.Fits(*figure)) << "shape " << predefined.id << " fits the starting field";
    }
}

// A score level needs a positive target and no gems on its field, and returns early. A gem level
// needs at least one goal, with real gem kinds, no kind twice and positive counts.
void ExpectReachableGoal(const QuestLevelData& level)
{
    if (level.LevelType == QuestLevelType::Score)
    {
        EXPECT_GT(level.TargetScore, 0);
        EXPECT_TRUE(std::none_of(level.Field.begin(), level.Field.end(), IsGem)) << "gems on a score level";
        return;
    }
    ASSERT_EQ(level.LevelType, QuestLevelType::Gems);
    ASSERT_FALSE(level.Gems.empty());
    std::set<RectType> kinds;
    for (const QuestLevelData::GemCount& goal : level.Gems)
    {
        EXPECT_TRUE(IsGem(static_cast<int>(goal.gem))) << static_cast<int>(goal.gem);
        EXPECT_TRUE(kinds.insert(goal.gem).second) << "gem kind " << static_cast<int>(goal.gem) << " listed twice";
        EXPECT_GT(goal.count, 0);
        // With gems in figures switched off the field is the sole source: a goal of 3 with 2 such
        // gems on the field fails. With them switched on, the field may hold fewer.
        const auto onField = std::count(level.Field.begin(), level.Field.end(), static_cast<int>(goal.gem));
        if (!level.AddGemsInFigures)
        {
            EXPECT_GE(onField, goal.count) << "only the field brings gems of kind " << static_cast<int>(goal.gem);
        }
    }
}

TEST_F(ShippedQuestContentTest, EveryQuestHasItsLevelsAndAPictureTileForEachOfThem)
{
    ASSERT_FALSE(Quests().quests.empty());
    std::set<int> questIDs;
    // The first quest sets the size for all others, so the list must not be empty; the assertion
    // above sees to that.
    const std::size_t pictureCells = Quests().quests.front().tiles.size();
    for (const QuestConfig& quest : Quests().quests)
    {
        SCOPED_TRACE(quest.questID);
        EXPECT_TRUE(questIDs.insert(quest.questID).second) << "quest ID used twice";
        EXPECT_GT(quest.QuestDurationMinutes(), 0);
        const QuestLevelsBundleConfig* bundle = Bundle(quest.levelsBundleID);
        ASSERT_NE(bundle, nullptr);
        EXPECT_GT(quest.LevelsCount(), 0);
        // A bundle may hold more levels than the quest uses, but not fewer.
        EXPECT_GE(static_cast<int>(bundle->Levels().size()), quest.LevelsCount());
        EXPECT_EQ(quest.tiles.size(), pictureCells) << "every picture fills the same grid of the quest map";
        // Tiles above zero name a palette colour, the rest are left without one. There has to be
        // one coloured tile for each level at least.
        const auto tilesCount = std::count_if(quest.tiles.begin(), quest.tiles.end(), [](int id) { return id > 0; });
        EXPECT_GE(tilesCount, quest.LevelsCount());
        for (const int id : quest.tiles)
        {
            if (id > 0)
            {
                EXPECT_TRUE(m_config->questPicturesColorsConfig.GetColor(id).has_value()) << "colour " << id;
            }
        }
    }
}

TEST_F(ShippedQuestContentTest, EveryLevelStartsPlayableWithAGoalItCanReach)
{
    for (const QuestLevelsBundleConfig& bundle : Quests().levelBundles)
    {
        for (std::size_t i = 0; i < bundle.Levels().size(); ++i)
        {
            SCOPED_TRACE("bundle " + std::to_string(bundle.id) + ", level " + std::to_string(i));
            const QuestLevelData& level = bundle.Levels()[i].Data();
            ExpectPlayableField(level, m_config->figuresConfig);
            ExpectReachableGoal(level);
            if (level.UseCustomFiguresWeightsList)
            {
                // The list is JSON inside a string, so a loading error would not show until here:
                // unreadable text throws and fails the test. The IDs have to name known figures as
                // well.
                const auto groups = FromJson<std::vector<WeightsGroup>>(level.CustomWeightsList);
                ASSERT_FALSE(groups.empty());
                for (const WeightsGroup& group : groups)
                    for (const FigureWeight& weight : group.weights)
                        EXPECT_NE(m_config->figuresConfig.GetByID(weight.ID), nullptr) << "shape " << weight.ID;
            }
        }
    }
}

TEST_F(ShippedQuestContentTest, EveryTileColourLeadsBackToItsOwnID)
{
    const QuestPicturesColorsConfig& palette = m_config->questPicturesColorsConfig;
    for (const QuestConfig& quest : Quests().quests)
    {
        for (const int id : quest.tiles)
        {
            // IDs without a colour are passed over, since the quest check above already reports
            // missing ones for tiles above zero. For the others GetID returns the first entry with
            // equal bytes, so a duplicate breaks the round trip, as ID 4 in the palette fixture
            // would come back as 2.
            const std::optional<Color> color = palette.GetColor(id);
            if (color)
            {
                EXPECT_EQ(palette.GetID(*color), id) << "an earlier palette entry looks the same as colour " << id;
            }
        }
    }
}

} // namespace
} // namespace bw
