/*
 * Checks the flat form of a user record, in which every value is a text filed under a collection
 * name and a key. Writing goes from the record's properties to nested maps; reading goes back
 * through the same property table and sets values on an existing record. An entry that cannot be
 * read is logged and leaves its property untouched.
 */
#include "engine/Log.h"
#include "persistence/UserData.h"
#include "persistence/UserDataParser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace bw {
namespace {

using FlatForm = UserDataParser::FlatForm;

TEST(UserDataParserTest, ANewRecordFlattensIntoFiveCollections)
{
    const UserDataParser parser;
    const UserData record;

    const FlatForm dict = parser.ToDict(record);

    // Twenty entries in all. A property that is given or loses a flat key changes these counts.
    // The key list below names the collections in alphabetical order.
    const std::map<std::string, std::size_t> sizes = {
        {"common", 6}, {"stars", 1}, {"quest", 11}, {"saveTime", 1}, {"system", 1}};
    std::map<std::string, std::size_t> found;
    for (const auto& [collection, texts] : dict)
        found[collection] = texts.size();
    EXPECT_EQ(found, sizes);
    EXPECT_EQ(parser.Keys(), (std::vector<std::string>{"common", "quest", "saveTime", "stars", "system"}));
}

TEST(UserDataParserTest, ValuesAreWrittenAsTheirTexts)
{
    UserData record;
    record.TotalTurnsCounter = 812;
    record.BestEndlessModeScore = 1500;
    // Far outside the 32-bit range, so the value survives only if it stays 64 bits wide all the
    // way.
    record.CurrentQuestExpireTimeLong = -8'585'000'000'000'000'000;
    record.PassedQuests = {3, 5};
    record.QuestMaxLevels = {{7, 2}};
    record.BuildVersion = "1.4";

    const FlatForm dict = UserDataParser().ToDict(record);

    EXPECT_EQ(dict.at("common").at("turns"), "812");
    // The score is written here as a bare number, unlike in the record's own JSON, where it is an
    // object with Value and HasValue.
    EXPECT_EQ(dict.at("common").at("bemScore"), "1500");
    EXPECT_EQ(dict.at("common").at("afcTurn"), "-1");
    EXPECT_EQ(dict.at("quest").at("expireTime"), "-8585000000000000000");
    EXPECT_EQ(dict.at("quest").at("passed"), "[3,5]");
    EXPECT_EQ(dict.at("quest").at("maxLevels"), R"({"7":2})");
    EXPECT_EQ(dict.at("quest").at("lastStart"), "{}");
    // Each value is a JSON text, so a string keeps its quotation marks.
    EXPECT_EQ(dict.at("system").at("buildVersion"), "\"1.4\"");
}

TEST(UserDataParserTest, AFlatFormReadsBackIntoTheSameRecord)
{
    UserData source;
    source.CreatedAtLong = 5'000'000'000;
    source.BestEndlessModeScore = 1500;
    source.StarsCount = 17;
    source.FirstTutorialStep = -1;
    source.PassedQuests = {3, 5};
    source.QuestMaxLevels = {{7, 2}, {9, 0}};
    source.LastQuestStartTimes = {{9, -8'586'000'000'000'000'000}};
    source.QuestProgressMemory = {1, 0};
    source.LastSaveTimeLong = 77;
    source.BuildVersion = "1.4";
    const UserDataParser parser;

    UserData target;
    parser.FromDict(target, parser.ToDict(source));

    // Compares the whole record, so only properties that have a flat key may be filled above; any
    // other would stay at its new value in the target and differ.
    EXPECT_EQ(target.ToJson(), source.ToJson());
}

TEST(UserDataParserTest, ReadingSetsTheNamedPropertiesAndSkipsWhatItCannotRead)
{
    UserData record;
    record.StarsCount = 4;
    std::vector<std::pair<int, int>> scores;
    const Disposable subscription = record.BestEndlessModeScore.Subscribe(
        [&](int previous, int current) { scores.emplace_back(previous, current); });
    LogCapture capture;

    UserDataParser().FromDict(record, {
        {"common", {{"bemScore", "900"}, {"turns", "twelve"}, {"unknown", "1"}}},
        {"stars", {{"count", "4.5"}}},
        {"quest", {{"passed", "[2,6]"}}},
        {"elsewhere", {{"turns", "3"}}},
    });

    // One entry, from 0 to 900, shows that the value was set on the existing score and its
    // subscriber was kept, and that subscribing alone reports nothing.
    EXPECT_EQ(scores, (std::vector<std::pair<int, int>>{{0, 900}})) << "the existing score is told of its change";
    EXPECT_EQ(record.PassedQuests, (std::vector<int>{2, 6}));
    EXPECT_EQ(record.TotalTurnsCounter, 0);
    EXPECT_EQ(record.StarsCount, 4);
    // One error for "twelve" and one for "4.5", which is no whole number. The unknown key and the
    // unknown collection are passed over without a message.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "UserData common / turns not set from \"twelve\""));
}

TEST(UserDataParserTest, ADuplicatedKeyIsLoggedAndTheFirstPropertyKeepsIt)
{
    std::vector<UserDataProperty> properties;
    for (const UserDataProperty& property : UserData::Properties())
        if (property.Name == "TotalTurnsCounter" || property.Name == "StarsCount")
            properties.push_back(property);
    // Gives the last selected property the key of the first. This relies on the property table
    // listing TotalTurnsCounter before StarsCount, which is why 5 and not 9 is expected below.
    properties.back().Attribute = UserDataPropertyAttribute{"common", "turns"};
    // Has to exist before the parser, whose constructor is what reports the duplicate.
    LogCapture capture;

    const UserDataParser parser(properties);

    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Duplicated key in UserData! Collection = common, Key = turns"));
    UserData record;
    record.TotalTurnsCounter = 5;
    record.StarsCount = 9;
    const FlatForm expected = {{"common", {{"turns", "5"}}}};
    EXPECT_EQ(parser.ToDict(record), expected);
}

} // namespace
} // namespace bw
