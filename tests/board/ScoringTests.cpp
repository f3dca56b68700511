/*
 * Checks how a finished drop is turned into points in the classic and the quest mode, and whether
 * the score tables in the assets folder are rewarding. Each drop passes through TurnScoring with a
 * score table and a TurnCounters that the call changes in place, so the counters carry the combo
 * from one drop to the next. CurrentTurn has to be advanced before each call, and drops that clear
 * nothing have to be scored as well, since they are what ends a combo. The rules are tested on
 * small tables built here; only the last test loads the real configuration.
 */
#include "board/TurnScoring.h"

#include "engine/Log.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace bw {
namespace {

// Only the line scores are set. The combo delta, the clean-field bonus and its first turn keep the
// defaults of the config type, and the tests below rely on them: 3 turns, 300 points and turn 10.
EndlessModeScoreConfig ClassicTable(std::vector<int> scoreForLine = {10, 30, 60})
{
    EndlessModeScoreConfig table;
    table.scoreForLine = std::move(scoreForLine);
    return table;
}

QuestModeScoreConfig QuestTable(std::vector<int> scoreForLine = {10, 30, 60})
{
    QuestModeScoreConfig table;
    table.scoreForLine = std::move(scoreForLine);
    return table;
}

// Eight cells per line, as on the classic field; the points depend on the lines alone.
int CellsOf(int lines)
{
    return lines * 8;
}

// Plays turns 1 to lastTurn, each a drop that clears the lines the script names for its turn and nothing otherwise,
// and returns the line points of every clearing turn in order.
std::vector<int> PlayClassicTurns(const std::map<int, int>& linesByTurn, int lastTurn)
{
    const EndlessModeScoreConfig table = ClassicTable();
    TurnCounters counters;
    std::vector<int> points;
    for (int turn = 1; turn <= lastTurn; ++turn)
    {
        // The turn moves on before scoring, so the first drop is turn 1 and the distance to the
        // last clear is right.
        ++counters.CurrentTurn;
        const auto found = linesByTurn.find(turn);
        const int lines = found == linesByTurn.end() ? 0 : found->second;
        // Idle turns are scored too. Skipping them would let a combo survive any gap, because a
        // clear by itself does not check how long ago the last one was.
        const CollapseScore score = TurnScoring::ScoreClassicCollapse(table, counters, CellsOf(lines), lines, false);
        if (score.Cleared)
            points.push_back(score.Points);
    }
    return points;
}

TEST(LineScoreTest, EachCountTakesItsEntryAndLargerCountsTheLast)
{
    const std::vector<int> table = {10, 30, 60};
    // Entry n - 1 holds the score of n lines. Zero lines score 0 without reading the table, and 5
    // lines fall back to the third and last entry, 60.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 10}, {2, 30}, {3, 60}, {5, 60}};
    for (const auto& [lines, points] : cases)
        EXPECT_EQ(TurnScoring::LineScore(table, lines), points) << lines << " lines";
}

TEST(LineScoreTest, AnEmptyTableScoresNothingAndSaysSo)
{
    LogCapture log;
    EXPECT_EQ(TurnScoring::LineScore({}, 2), 0);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, "The score table has no scoreForLine entry, a clear of 2 lines scores 0"));
}

// The multiplier is the combo number after the clear has been counted. Clears of 1, 2 and 1 lines
// on turns 1 to 3 give 10 x 1, 30 x 2 and 10 x 3.
TEST(ClassicComboTest, ClearsCloseEnoughTogetherMultiplyAndAGapOfThreeDropsEndsTheCombo)
{
    struct Case
    {
        const char* Name;
        std::map<int, int> LinesByTurn;
        int LastTurn;
        std::vector<int> Points;
    };
    // A clear on turn 5 followed by idle drops reaches a distance of 3 on turn 8. If turn 8 is
    // idle, the combo ends and turn 9 scores 10 again; if turn 8 clears, the combo goes on and
    // scores 20, although the distance is the same.
    const Case cases[] = {
        {"every other turn", {{5, 1}, {7, 1}, {9, 1}}, 9, {10, 20, 30}},
        {"the drop of turn 8 ends it", {{5, 1}, {9, 1}}, 9, {10, 10}},
        {"two idle drops keep it", {{5, 1}, {8, 1}}, 8, {10, 20}},
        {"back to back", {{1, 1}, {2, 2}, {3, 1}}, 3, {10, 60, 30}},
        {"a new combo after the end", {{1, 1}, {2, 1}, {6, 1}, {7, 3}}, 7, {10, 20, 10, 120}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PlayClassicTurns(c.LinesByTurn, c.LastTurn), c.Points) << c.Name;
}

// The combo rises from 2 to 3 before the points are worked out, so two lines score 30 x 3 = 90.
// The sound keeps the number from before the clear, while the displayed number and the counters
// take the new one. The 15 cells are a row and a column of 8 that share one.
TEST(ClassicComboTest, ATwoLineClearOnComboTwoScoresTripleAndShowsTheComboAsThree)
{
    TurnCounters counters{.CurrentTurn = 6, .LastCollapseTurn = 5, .CurrentComboNumber = 2};
    const CollapseScore score = TurnScoring::ScoreClassicCollapse(ClassicTable(), counters, 15, 2, false);
    EXPECT_TRUE(score.Cleared);
    EXPECT_EQ(score.Points, 90);
    EXPECT_EQ(score.CollapseSoundCombo, 2);
    EXPECT_EQ(score.ComboNumber, 3);
    EXPECT_TRUE(score.ShowComboPopup);
    EXPECT_EQ(counters.CurrentComboNumber, 3);
    EXPECT_EQ(counters.LastCollapseTurn, 6);
}

// The combo goes from 0 to 1, which multiplies by 1 and is not yet worth a popup.
TEST(ClassicComboTest, TheFirstClearScoresTheBaseWithoutAComboPopup)
{
    TurnCounters counters{.CurrentTurn = 1};
    const CollapseScore score = TurnScoring::ScoreClassicCollapse(ClassicTable(), counters, 8, 1, false);
    EXPECT_EQ(score.Points, 10);
    EXPECT_EQ(score.CollapseSoundCombo, 0);
    EXPECT_EQ(score.ComboNumber, 1);
    EXPECT_FALSE(score.ShowComboPopup);
}

TEST(ComboEndTest, ADropWithoutAClearEndsTheComboOnceTheTurnDeltaIsReached)
{
    // The last clear was on turn 12, so turns 13 and 14 are 1 and 2 away and keep the combo of 4.
    // Turn 15 is 3 away and resets it to 0, as does any later idle turn.
    const std::pair<int, int> turnAndCombo[] = {{13, 4}, {14, 4}, {15, 0}, {20, 0}};
    for (const auto& [turn, combo] : turnAndCombo)
    {
        TurnCounters classic{.CurrentTurn = turn, .LastCollapseTurn = 12, .CurrentComboNumber = 4};
        // The copy is taken before the classic call changes its counters, so both modes start from
        // the same state.
        TurnCounters quest = classic;
        const CollapseScore classicScore = TurnScoring::ScoreClassicCollapse(ClassicTable(), classic, 0, 0, false);
        const CollapseScore questScore = TurnScoring::ScoreQuestCollapse(QuestTable(), quest, 0, 0);
        EXPECT_EQ(classic.CurrentComboNumber, combo) << "classic, turn " << turn;
        EXPECT_EQ(quest.CurrentComboNumber, combo) << "quest, turn " << turn;
        EXPECT_EQ(classicScore.ComboNumber, combo);
        EXPECT_FALSE(classicScore.Cleared);
        EXPECT_EQ(classicScore.Points, 0);
        EXPECT_EQ(questScore.Points, 0);
        EXPECT_EQ(classic.LastCollapseTurn, 12) << "only a clear moves the last clear's turn";
    }
}

// Turn 16 is 4 turns after the clear, short of the classic limit of 5, so that combo stays. Turn
// 13 is 1 turn after it, which already meets the quest limit of 1. With the default of 3 both
// results would be reversed.
TEST(ComboEndTest, TheTurnDeltaComesFromTheModesTable)
{
    EndlessModeScoreConfig classicTable = ClassicTable();
    classicTable.turnDeltaToCombo = 5;
    QuestModeScoreConfig questTable = QuestTable();
    questTable.turnDeltaToCombo = 1;
    TurnCounters classic{.CurrentTurn = 16, .LastCollapseTurn = 12, .CurrentComboNumber = 2};
    TurnCounters quest{.CurrentTurn = 13, .LastCollapseTurn = 12, .CurrentComboNumber = 2};
    TurnScoring::ScoreClassicCollapse(classicTable, classic, 0, 0, false);
    TurnScoring::ScoreQuestCollapse(questTable, quest, 0, 0);
    EXPECT_EQ(classic.CurrentComboNumber, 2);
    EXPECT_EQ(quest.CurrentComboNumber, 0);
}

TEST(ClassicComboTest, TheComboStatisticsCountMultiLineDropsAndTheMostLines)
{
    TurnCounters counters;
    // Three of these drops clear two or more lines, which makes ComboCount 3; the single line and
    // the idle drop do not count. The closing 2 must not lower the maximum of 3.
    for (const int lines : {2, 0, 1, 3, 2})
    {
        ++counters.CurrentTurn;
        TurnScoring::ScoreClassicCollapse(ClassicTable(), counters, CellsOf(lines), lines, false);
    }
    EXPECT_EQ(counters.ComboCount, 3);
    EXPECT_EQ(counters.MaxCollapsedLines, 3);
}

// The fourth clear of the combo would score 2,000,000,000 x 4, far beyond an int. The result has
// to stop at the largest int and not wrap round to a wrong or negative score.
TEST(ClassicComboTest, AHugeEntryOnALongComboStaysTheLargestScore)
{
    TurnCounters counters{.CurrentTurn = 2, .LastCollapseTurn = 1, .CurrentComboNumber = 3};
    const CollapseScore score =
        TurnScoring::ScoreClassicCollapse(ClassicTable({2000000000}), counters, 8, 1, false);
    EXPECT_EQ(score.Points, std::numeric_limits<int>::max());
}

TEST(CleanFieldBonusTest, EmptyingTheFieldPaysFromTheMinimumTurnAndReplacesTheMultiLinePicture)
{
    struct Case
    {
        int Turn;
        int Lines;
        bool FieldEmpty;
        // Empty means that no bonus is paid, which is not the same as a bonus of 0.
        std::optional<int> Bonus;
        bool MultiLinePicture;
    };
    // Turn 9 is one short of the first turn that pays, so it keeps the picture for two lines. From
    // turn 10 an emptied field pays 300 and the picture gives way. Without a bonus, the picture
    // depends on clearing at least two lines.
    const Case cases[] = {
        {9, 2, true, std::nullopt, true},
        {10, 2, true, 300, false},
        {25, 1, true, 300, false},
        {10, 2, false, std::nullopt, true},
        {10, 1, false, std::nullopt, false},
    };
    for (const Case& c : cases)
    {
        // The combo starts at 0, so the clear multiplies by 1 and the points can be compared
        // directly with the line score.
        TurnCounters counters{.CurrentTurn = c.Turn};
        const CollapseScore score =
            TurnScoring::ScoreClassicCollapse(ClassicTable(), counters, CellsOf(c.Lines), c.Lines, c.FieldEmpty);
        EXPECT_EQ(score.CleanFieldBonus, c.Bonus) << "turn " << c.Turn << ", empty " << c.FieldEmpty;
        EXPECT_EQ(score.ShowMultiLinePicture, c.MultiLinePicture) << "turn " << c.Turn << ", empty " << c.FieldEmpty;
        EXPECT_EQ(score.Points, TurnScoring::LineScore({10, 30, 60}, c.Lines)) << "the bonus is paid on its own";
    }
}

TEST(CleanFieldBonusTest, TheBonusAndItsFirstTurnComeFromTheTable)
{
    EndlessModeScoreConfig table = ClassicTable();
    table.minTurnToCleanFieldBonus = 1;
    table.cleanFieldBonus = 0;
    TurnCounters counters{.CurrentTurn = 1};
    const CollapseScore score = TurnScoring::ScoreClassicCollapse(table, counters, 16, 2, true);
    // An empty optional does not equal 0, so this fails if a zero bonus is treated as no bonus.
    EXPECT_EQ(score.CleanFieldBonus, 0) << "a bonus of 0 still runs the clean-field sequence";
    EXPECT_FALSE(score.ShowMultiLinePicture);
}

// With a combo of 4 going in, two lines still score 30; the classic rule would give 30 x 5 = 150.
// The combo is counted all the same, because the sound and the combo number are read from it.
TEST(QuestScoringTest, TheComboCountsUpWithoutMultiplyingAndThereIsNoComboPopupOrBonus)
{
    struct Case
    {
        int Lines;
        int Points;
    };
    const Case cases[] = {{1, 10}, {2, 30}, {5, 60}};
    for (const Case& c : cases)
    {
        TurnCounters counters{.CurrentTurn = 20, .LastCollapseTurn = 19, .CurrentComboNumber = 4};
        const CollapseScore score = TurnScoring::ScoreQuestCollapse(QuestTable(), counters, CellsOf(c.Lines), c.Lines);
        EXPECT_EQ(score.Points, c.Points) << c.Lines << " lines";
        EXPECT_EQ(score.CollapseSoundCombo, 4);
        EXPECT_EQ(score.ComboNumber, 5);
        EXPECT_EQ(counters.CurrentComboNumber, 5);
        EXPECT_EQ(counters.LastCollapseTurn, 20);
        EXPECT_FALSE(score.ShowComboPopup);
        EXPECT_EQ(score.ShowMultiLinePicture, c.Lines >= 2);
        EXPECT_FALSE(score.CleanFieldBonus.has_value());
        EXPECT_EQ(counters.ComboCount, 0) << "the classic statistics are not the quest's";
        EXPECT_EQ(counters.MaxCollapsedLines, 0);
    }
}

TEST(PlacementTest, AFourCellFigureThatClearsNothingAddsFourPoints)
{
    TurnCounters counters{.CurrentTurn = 3};
    const CollapseScore clear = TurnScoring::ScoreClassicCollapse(ClassicTable(), counters, 0, 0, false);
    EXPECT_EQ(TurnScoring::PlacementPoints(4) + clear.Points, 4);
}

// The mode's save record keeps the counters under the same names, among its other fields.
struct RecordWithCounters
{
    // No counter has this name, so it shows whether WriteTo leaves the rest of the record alone.
    int Score = 0;
    int CurrentTurn = 0;
    int LastCollapseTurn = 0;
    int CurrentComboNumber = 0;
    int ComboCount = 0;
    int MaxCollapsedLines = 0;
};

// Every counter gets a different value, so two swapped fields cannot go unnoticed. The brace lists
// depend on the order in which TurnCounters declares its members.
TEST(TurnCountersTest, CopyEachCounterFromAndToTheRecordOfTheSameName)
{
    RecordWithCounters record{.Score = 7, .CurrentTurn = 1, .LastCollapseTurn = 2, .CurrentComboNumber = 3,
        .ComboCount = 4, .MaxCollapsedLines = 5};
    TurnCounters counters = TurnCounters::Of(record);
    EXPECT_EQ(counters, (TurnCounters{1, 2, 3, 4, 5}));
    counters = {11, 12, 13, 14, 15};
    counters.WriteTo(record);
    EXPECT_EQ(TurnCounters::Of(record), counters);
    EXPECT_EQ(record.Score, 7);
}

std::filesystem::path ShippedAssets()
{
    // Three steps up lead from this source file through its folder and the tests folder to the
    // project root. The path is fixed when the file is compiled, so the source tree must still be
    // there when the test runs.
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// The most lines one drop can clear: every row and every column the shape spans.
int MostLinesOneDropClears(const FiguresConfig& figures)
{
    int most = 0;
    for (const FigureConfig& figure : figures.figuresList)
    {
        int width = 0;
        int height = 0;
        for (const Vec2Int& cell : figure.cells)
        {
            // Cell coordinates start at 0, so the extent is the largest coordinate plus one. A row
            // of five cells is 5 wide and 1 high and can complete 5 columns and 1 row, 6 lines in
            // all.
            width = std::max(width, cell.x + 1);
            height = std::max(height, cell.y + 1);
        }
        most = std::max(most, width + height);
    }
    return most;
}

// Each further line cleared at once is worth more than the one before, up to the most lines a drop can clear.
void ExpectRewardingLineTable(const std::vector<int>& scoreForLine, int mostLines)
{
    // A failed ASSERT leaves only this helper; the calling test carries on with its next check.
    ASSERT_GE(static_cast<int>(scoreForLine.size()), mostLines);
    ASSERT_GT(scoreForLine[0], 0);
    for (std::size_t i = 1; i < scoreForLine.size(); ++i)
    {
        // The first step is measured from 0. For {10, 30, 60} the steps are 10, 20 and 30, which
        // passes; {10, 20, 30} fails at entry 1, because its step of 10 is no larger than the one
        // before.
        const int previousStep = i == 1 ? scoreForLine[0] : scoreForLine[i - 1] - scoreForLine[i - 2];
        EXPECT_GT(scoreForLine[i] - scoreForLine[i - 1], previousStep) << "entry " << i;
    }
}

TEST(ShippedScoreTablesTest, EveryLineCountADropCanReachPaysMoreThanTheOneBefore)
{
    const std::unique_ptr<GameConfig> config = ConfigLoader::Load(ShippedAssets());
    ASSERT_NE(config, nullptr);
    // The required table length follows from the shapes in the same configuration, so adding a
    // larger figure can make this test demand more entries.
    const int mostLines = MostLinesOneDropClears(config->figuresConfig);
    const ScoreConfig& scores = config->scoreConfig;
    ExpectRewardingLineTable(scores.EndlessModeScoreConfig().scoreForLine, mostLines);
    ExpectRewardingLineTable(scores.QuestModeScoreConfig().scoreForLine, mostLines);
    EXPECT_GT(scores.EndlessModeScoreConfig().turnDeltaToCombo, 1) << "a combo survives at least one idle drop";
    EXPECT_GT(scores.EndlessModeScoreConfig().cleanFieldBonus, scores.EndlessModeScoreConfig().scoreForLine[1]);
}

} // namespace
} // namespace bw
