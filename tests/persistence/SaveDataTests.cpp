/*
 * Exercises how a game record travels between memory and the preference store as JSON text. A test
 * either fills a record, saves it and inspects the stored text, or plants a text under the key and
 * inspects what loading makes of it. Loading can itself write: a first load, a converted older
 * text and an unreadable one all leave a fresh form in the store. The records are never handed a
 * store, so they work only while the fixture's app, whose store the tests read, is alive.
 */
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "persistence/SaveData.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bw {
namespace {

using Json = nlohmann::json;

// Several expectations spell this text out again, with a suffix or inside a log message, so a new
// value here means changing those strings too.
constexpr const char* KEY = "EndlessModeSaveData";

class SaveDataTest : public ::testing::Test
{
protected:
    PreferenceStore& Preferences() { return m_app.GetEngine().Preferences(); }
    // Throws when the stored text is not JSON, which fails the test. Comparing parsed values
    // ignores member order and spacing, so a test that cares about spacing must look at the raw
    // text.
    Json Stored(const std::string& key = KEY) { return Json::parse(Preferences().GetString(key)); }

    // Declared before the capture, so the app is constructed first and destroyed last; whatever it
    // logs while starting cannot be in the capture.
    HeadlessApp m_app;
    LogCapture m_capture;
};

// A record in which no member holds its new value, so a member that is lost or misnamed shows.
SaveData GameInProgress()
{
    SaveData record(KEY);
    record.SizeX = 2;
    record.SizeY = 1;
    // Two cells, matching SizeX times SizeY.
    record.Field = {5, -1};
    // The first figure is left at its defaults and the second is filled, so both an empty and a
    // taken tray position pass through the stored form.
    record.FiguresInContainer = {FigureSave{}, FigureSave{.id = 12, .color = 3, .changedItemIndex = 1,
        .changedItemType = RectType::GemRed}};
    record.Score = 340;
    record.CurrentTurn = 9;
    record.PredefinedFiguresUsedCount = 4;
    record.LastCollapseTurn = 8;
    record.CurrentComboNumber = 2;
    record.IsNewBestScore = true;
    record.BestScoreOnStart = 300;
    record.CollectedGems = {{RectType::GemRed, 2}, {RectType::GemBlue, 1}};
    record.UsedSecondChancesCount = 1;
    record.LastProcessedLevel = 6;
    record.PuzzleCount = 3;
    record.PuzzleSolvedCount = 2;
    record.ComboCount = 5;
    record.MaxCollapsedLines = 3;
    record.History = {{.score = 120, .turn = 4, .puzzleCount = 1, .comboCount = 2, .maxCollapsedLines = 2,
        .puzzleSolvedCount = 1}};
    return record;
}

TEST_F(SaveDataTest, AFirstLoadGivesAClearRecordAndStoresItsNewForm)
{
    const SaveData record = SaveData::Load(KEY);

    EXPECT_TRUE(record.IsClear());
    EXPECT_EQ(record.Path(), KEY);
    // Numbers start at 0 except LastProcessedLevel, which starts at -1. Empty containers are
    // spelled out as array() or object(), because empty braces would not say which of the two is
    // meant.
    const Json expected = {
        {"m_path", KEY},
        {"SizeX", 0},
        {"SizeY", 0},
        {"Field", Json::array()},
        {"FigureConfigs", Json::array()},
        {"FigureColors", Json::array()},
        {"FiguresInContainer", Json::array()},
        {"Score", 0},
        {"CurrentTurn", 0},
        {"PredefinedFiguresUsedCount", 0},
        {"LastCollapseTurn", 0},
        {"CurrentComboNumber", 0},
        {"IsNewBestScore", false},
        {"BestScoreOnStart", 0},
        {"CollectedGems", Json::object()},
        {"UsedSecondChancesCount", 0},
        {"LastProcessedLevel", -1},
        {"PuzzleCount", 0},
        {"PuzzleSolvedCount", 0},
        {"ComboCount", 0},
        {"MaxCollapsedLines", 0},
        {"History", Json::array()},
        {"IsClear", true},
    };
    EXPECT_EQ(Stored(), expected);
    EXPECT_EQ(Preferences().GetString(KEY).find_first_of(" \n"), std::string::npos) << "written compactly";
}

TEST_F(SaveDataTest, EveryMemberIsStoredUnderItsNameInItsForm)
{
    GameInProgress().Save();

    // In this notation a list made up of pairs that each begin with a string becomes an object,
    // and any other list an array. So {5, -1} stays an array while each figure becomes an object.
    // The two enum uses differ in the store: a gem kind used as a map key is written by name, but
    // changedItemType is written as its number, 15 for GemRed.
    const Json expected = {
        {"m_path", KEY},
        {"SizeX", 2},
        {"SizeY", 1},
        {"Field", {5, -1}},
        {"FigureConfigs", Json::array()},
        {"FigureColors", Json::array()},
        {"FiguresInContainer",
            {{{"id", -1}, {"color", -1}, {"changedItemIndex", -1}, {"changedItemType", 0}},
                {{"id", 12}, {"color", 3}, {"changedItemIndex", 1}, {"changedItemType", 15}}}},
        {"Score", 340},
        {"CurrentTurn", 9},
        {"PredefinedFiguresUsedCount", 4},
        {"LastCollapseTurn", 8},
        {"CurrentComboNumber", 2},
        {"IsNewBestScore", true},
        {"BestScoreOnStart", 300},
        {"CollectedGems", {{"GemRed", 2}, {"GemBlue", 1}}},
        {"UsedSecondChancesCount", 1},
        {"LastProcessedLevel", 6},
        {"PuzzleCount", 3},
        {"PuzzleSolvedCount", 2},
        {"ComboCount", 5},
        {"MaxCollapsedLines", 3},
        {"History",
            {{{"score", 120}, {"turn", 4}, {"puzzleCount", 1}, {"comboCount", 2}, {"maxCollapsedLines", 2},
                {"puzzleSolvedCount", 1}}}},
        {"IsClear", false},
    };
    EXPECT_EQ(Stored(), expected);
}

TEST_F(SaveDataTest, AStoredGameLoadsBackUnchanged)
{
    const SaveData saved = GameInProgress();
    saved.Save();

    const SaveData loaded = SaveData::Load(KEY);

    EXPECT_EQ(loaded.ToJson(), saved.ToJson());
    EXPECT_FALSE(loaded.IsClear());
    // Recovery from an unreadable text logs an error, so a count of zero shows that the record
    // came through the ordinary path.
    EXPECT_EQ(m_capture.Count(LogLevel::Error), 0u);
}

TEST_F(SaveDataTest, ATextFromAnotherWriterReadsByMemberName)
{
    // Members in another order, gem kinds by name and by number, a stale "IsClear", a foreign "m_path", an
    // unknown member and missing ones.
    Preferences().SetString(KEY, R"({"Unknown":1,"IsClear":false,"SizeY":0,"SizeX":0,"m_path":"QuestModeSaveData",)"
                                 R"("CollectedGems":{"13":4,"GemYellow":1},"Score":7})");

    SaveData loaded = SaveData::Load(KEY);

    // The text says false, but both sizes are 0, so the answer is computed as true.
    EXPECT_TRUE(loaded.IsClear()) << "IsClear follows the sizes, whatever was written";
    EXPECT_EQ(loaded.Score, 7);
    EXPECT_EQ(loaded.LastProcessedLevel, -1) << "a missing member keeps its new value";
    // The key "13" was read as the number of GemOrange, and "GemYellow" by its name.
    const std::map<RectType, int> gems = {{RectType::GemOrange, 4}, {RectType::GemYellow, 1}};
    EXPECT_EQ(loaded.CollectedGems, gems);
    EXPECT_EQ(loaded.Path(), KEY) << "the record belongs to the key it was read from";
    loaded.Score = 8;
    loaded.Save();
    EXPECT_EQ(Stored()["Score"], 8);
    // Had loading taken over the foreign "m_path", the save above would have created this key.
    EXPECT_FALSE(Preferences().HasKey("QuestModeSaveData"));
}

// The older form holds two parallel lists, ids and colours, matched by position. Id -1 marks an
// empty position, and the colour 0 beside it is dropped, so [12,-1,7] with [3,0,5] becomes figure
// 12 in colour 3, an empty place, and figure 7 in colour 5.
TEST_F(SaveDataTest, TheFormerTrayFormatMovesIntoTheTrayAndIsStoredAgain)
{
    Preferences().SetString(KEY, R"({"SizeX":8,"SizeY":8,"FigureConfigs":[12,-1,7],"FigureColors":[3,0,5]})");

    const SaveData loaded = SaveData::Load(KEY);

    const std::vector<FigureSave> tray = {FigureSave{.id = 12, .color = 3}, FigureSave{},
        FigureSave{.id = 7, .color = 5}};
    EXPECT_EQ(loaded.FiguresInContainer, tray);
    EXPECT_TRUE(loaded.FigureConfigs.empty());
    EXPECT_TRUE(loaded.FigureColors.empty());
    // The test never saves, so the new form seen here was written by the load. Both old lists are
    // emptied in it, so the next load has nothing left to convert.
    const Json stored = Stored();
    EXPECT_EQ(stored["FigureConfigs"], Json::array());
    EXPECT_EQ(stored["FigureColors"], Json::array());
    EXPECT_EQ(stored["FiguresInContainer"].size(), 3u);
    EXPECT_EQ(stored["FiguresInContainer"][2]["id"], 7);
}

// Two ids but one colour: figure 7 at position 1 has no partner. It is dropped with an error, yet
// the tray keeps its length of two, so the remaining figure stays at its own position.
TEST_F(SaveDataTest, AFormerTrayFigureWithoutColourLeavesItsPositionEmpty)
{
    Preferences().SetString(KEY, R"({"FigureConfigs":[12,7],"FigureColors":[3]})");

    const SaveData loaded = SaveData::Load(KEY);

    const std::vector<FigureSave> tray = {FigureSave{.id = 12, .color = 3}, FigureSave{}};
    EXPECT_EQ(loaded.FiguresInContainer, tray);
    EXPECT_TRUE(m_capture.Contains(LogLevel::Error, "Saved figure 7 in EndlessModeSaveData has no colour"));
}

// A turn holds its record; what the store holds meanwhile is what a killed process would resume from.
TEST_F(SaveDataTest, AHeldRecordIsNotStoredUntilItsLastHoldEnds)
{
    SaveData record = GameInProgress();
    record.Save();
    // Declared after the record, so the hold is destroyed before the record it was made from.
    SaveData::Hold turn(record);
    {
        // Holds nest: when this one ends with its scope, the outer one still keeps the record from
        // being stored, so neither the save nor the clear inside reaches the store.
        SaveData::Hold stopped(record);
        record.Score = 341;
        record.Save();
        record.Clear();
    }
    EXPECT_EQ(Stored()["Score"], 340) << "stored neither while held nor when an inner hold ends";
    // The copy is taken after the clear, so saving it replaces the stored game of 340 points with
    // an empty one of size 0 and score 0. That 0 is what the next check still finds after the held
    // record tries to save 342.
    const SaveData copy = record;
    copy.Save();
    EXPECT_EQ(Stored()["SizeX"], 0) << "a copy does not share the holds of its original";

    record.Score = 342;
    record.Save();
    EXPECT_EQ(Stored()["Score"], 0);
    // Releasing twice must be harmless: the second call may not disturb the count of holds, and
    // the save that follows has to reach the store. The destructor runs later still, on a hold
    // already released.
    turn.Release();
    turn.Release();
    record.Save();
    EXPECT_EQ(Stored()["Score"], 342);
}

TEST_F(SaveDataTest, ClearEndsTheGameButKeepsTheHistoryAndStores)
{
    SaveData record = GameInProgress();

    record.Clear();

    // A new record plus the old history is exactly what clearing should leave, so a member added
    // later that is not reset will show up here. Nothing is saved explicitly; clearing stores by
    // itself.
    SaveData expected(KEY);
    expected.History = GameInProgress().History;
    EXPECT_EQ(record.ToJson(), expected.ToJson());
    EXPECT_EQ(Stored(), Json::parse(expected.ToJson()));
}

TEST_F(SaveDataTest, HistoryKeepsTheLastGamesUpToItsCapacity)
{
    SaveData record(KEY);
    // Each round finishes a game worth 100 points more than the last. The fifth fills the list
    // with 100 to 500; the sixth pushes out 100 and leaves 200 to 600. Clearing between rounds
    // resets the game, keeps the history and writes it to the store.
    for (int game = 1; game <= 6; ++game)
    {
        record.Score = game * 100;
        record.SaveHistoryItem(5);
        record.Clear();
        if (game == 5)
        {
            ASSERT_EQ(record.History.size(), 5u);
            EXPECT_EQ(record.History.front().score, 100);
        }
    }

    ASSERT_EQ(record.History.size(), 5u);
    EXPECT_EQ(record.History.front().score, 200) << "the oldest game went first";
    EXPECT_EQ(record.History.back().score, 600);
    EXPECT_EQ(Stored()["History"].size(), 5u);
}

TEST_F(SaveDataTest, AHistoryItemRecordsTheFinishedGameWithoutStoring)
{
    struct Case
    {
        int CurrentTurn;
        int Trays;
    };
    // The expected turn is CurrentTurn / 3 + 1 in whole numbers: 0 and 2 give 1, 3 gives 2, and 7
    // gives 3.
    for (const Case& game : {Case{0, 1}, Case{2, 1}, Case{3, 2}, Case{7, 3}})
    {
        SaveData record = GameInProgress();
        // Stores the one history item the record begins with. The item added below makes two in
        // memory, while the store must still show one.
        record.Save();
        record.CurrentTurn = game.CurrentTurn;
        record.SaveHistoryItem(5);
        const HistoryItem expected{.score = 340, .turn = game.Trays, .puzzleCount = 3, .comboCount = 5,
            .maxCollapsedLines = 3, .puzzleSolvedCount = 2};
        EXPECT_EQ(record.History.back(), expected) << "CurrentTurn " << game.CurrentTurn;
        EXPECT_EQ(Stored()["History"].size(), 1u) << "only the caller stores";
    }
}

TEST_F(SaveDataTest, SuccessRatioIsTheSolvedShareOfThePuzzles)
{
    // Without puzzles the ratio is defined as 0, where a plain division of zero by zero would give
    // NaN. The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((HistoryItem{.puzzleCount = 0, .puzzleSolvedCount = 0}).successRatio(), 0.0f);
    EXPECT_EQ((HistoryItem{.puzzleCount = 4, .puzzleSolvedCount = 1}).successRatio(), 0.25f);
}

TEST_F(SaveDataTest, AnUnreadableRecordIsKeptAsideAndANewOneStarts)
{
    // Each text fails in its own way: cut short, not an object, text for a number, a fraction for
    // a whole number, a number for a bool, an unknown gem name, a bad member inside a figure, a
    // history item that is no object, and 4294967296, which is 2^32 and would wrap to 0 in a
    // 32-bit int.
    const char* texts[] = {
        "{\"SizeX\":8,",
        "[8,8]",
        R"({"SizeX":"8"})",
        R"({"Field":[1.5]})",
        R"({"IsNewBestScore":1})",
        R"({"CollectedGems":{"Diamond":1}})",
        R"({"FiguresInContainer":[{"id":"twelve"}]})",
        R"({"History":[5]})",
        R"({"Score":4294967296})",
    };
    for (const char* text : texts)
    {
        // Emptied for each text, so that a message left by an earlier one cannot satisfy the
        // check. The text kept aside is likewise overwritten on each pass.
        m_capture.Clear();
        Preferences().SetString(KEY, text);

        const SaveData loaded = SaveData::Load(KEY);

        EXPECT_EQ(loaded.ToJson(), SaveData(KEY).ToJson()) << text;
        EXPECT_EQ(Preferences().GetString("EndlessModeSaveData_Unreadable"), text);
        EXPECT_TRUE(m_capture.Contains(LogLevel::Error, "Stored EndlessModeSaveData cannot be read")) << text;
        EXPECT_EQ(Stored(), Json::parse(SaveData(KEY).ToJson())) << "the key holds a readable record again";
    }
}

} // namespace
} // namespace bw
