/*
 * Follows the player's record through its two stored places: the main text in the secure store and
 * a copy in the preferences. Saving writes the same text to both; loading reads the main one,
 * falls back to the copy when that cannot be used, and starts a new record when neither reads.
 * Rejected texts are moved to separate keys before they are replaced. The static calls on the
 * record reach the stores of the fixture's app, so the fixture must be alive around them.
 */
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/SecureStore.h"
#include "persistence/UserData.h"
#include "platform/headless/HeadlessApp.h"
#include "publisher/StandInTestSupport.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>

namespace bw {
namespace {

using Json = nlohmann::json;

class UserDataTest : public ::testing::Test
{
protected:
    SecureStore& Secure() { return m_app.GetEngine().Secure(); }
    PreferenceStore& Preferences() { return m_app.GetEngine().Preferences(); }
    // Reads the main text only; the copy is checked through ReadCopy.
    Json Stored() { return Json::parse(Secure().GetString(UserData::KEY)); }
    std::unique_ptr<UserData> Load() { return UserData::Load(m_config); }

    HeadlessApp m_app;
    GameConfig m_config;
    LogCapture m_capture;
};

// A record in which no stored property holds its new-record value.
void FillEveryProperty(UserData& record)
{
    // These values and EVERY_PROPERTY_STORED describe the same record, so a new property belongs
    // in both. Some that look like defaults are not: MaxLevelOnStartQuest starts at -1, so 0 is a
    // change, and FirstTutorialStep starts at 0, so -1 is one.
    record.CreatedAtLong = 5'000'000'000;
    record.TotalTurnsCounter = 812;
    record.EndlessModeGamesCounter = 31;
    record.AddFieldCoinTurn = 4;
    record.EndlessModeLosesCount = 29;
    record.IsMenuUnlocked = true;
    record.BestEndlessModeScore = 1500;
    record.StarsCount = 17;
    record.EndlessModeLevel = 3;
    record.StarsChestTargetValue = 40;
    record.FirstTutorialStep = -1;
    record.CurrentQuestID = 9;
    record.CurrentQuestLevelIndex = 2;
    record.QuestMapLastProcessedLevelIndex = 1;
    record.PassedQuests = {7, 8};
    record.CurrentQuestExpireTimeLong = -8'585'000'000'000'000'000;
    record.QuestMaxLevels = {{7, 2}, {9, 0}};
    record.AddTimeToQuestCount = 1;
    record.QuestFailsCount = 6;
    record.MaxLevelOnStartQuest = 0;
    record.LastQuestStartTimes = {{9, -8'586'000'000'000'000'000}};
    record.QuestCellsOrder = {3, 0, 2, 1};
    record.IsCameraShakeEnabled = false;
    record.LastSaveTimeLong = 638'000'000'000'000'000;
    record.QuestProgressMemory = {1, -1, 0};
    record.BuildVersion = "1.4.2";
}

// Map keys become strings, since JSON object keys can be nothing else, and the observable score
// becomes an object with Value and HasValue. The tick-like values need 64 bits and must come
// through without rounding.
const Json EVERY_PROPERTY_STORED = {
    {"CreatedAtLong", 5'000'000'000},
    {"TotalTurnsCounter", 812},
    {"EndlessModeGamesCounter", 31},
    {"AddFieldCoinTurn", 4},
    {"EndlessModeLosesCount", 29},
    {"IsMenuUnlocked", true},
    {"BestEndlessModeScore", {{"Value", 1500}, {"HasValue", true}}},
    {"StarsCount", 17},
    {"EndlessModeLevel", 3},
    {"StarsChestTargetValue", 40},
    {"FirstTutorialStep", -1},
    {"CurrentQuestID", 9},
    {"CurrentQuestLevelIndex", 2},
    {"QuestMapLastProcessedLevelIndex", 1},
    {"PassedQuests", {7, 8}},
    {"CurrentQuestExpireTimeLong", -8'585'000'000'000'000'000},
    {"QuestMaxLevels", {{"7", 2}, {"9", 0}}},
    {"AddTimeToQuestCount", 1},
    {"QuestFailsCount", 6},
    {"MaxLevelOnStartQuest", 0},
    {"LastQuestStartTimes", {{"9", -8'586'000'000'000'000'000}}},
    {"QuestCellsOrder", {3, 0, 2, 1}},
    {"IsCameraShakeEnabled", false},
    {"LastSaveTimeLong", 638'000'000'000'000'000},
    {"QuestProgressMemory", {1, -1, 0}},
    {"BuildVersion", "1.4.2"},
};

TEST_F(UserDataTest, AFirstStartStoresANewRecordUnderBothKeys)
{
    EXPECT_FALSE(UserData::HasLocalUserData());

    const std::unique_ptr<UserData> record = Load();

    EXPECT_TRUE(UserData::HasLocalUserData());
    EXPECT_EQ(UserData::ReadCopy(), Secure().GetString(UserData::KEY));
    const std::unique_ptr<UserData> reread = UserData::FromJson(Secure().GetString(UserData::KEY));
    // Checks both the record returned and one parsed again from the stored text, so a default lost
    // in writing or reading shows as well as one set wrongly at construction.
    for (const UserData* read : {record.get(), reread.get()})
    {
        EXPECT_EQ(read->EndlessModeLevel, 1);
        EXPECT_EQ(read->CurrentQuestID, -1);
        EXPECT_EQ(read->AddFieldCoinTurn, -1);
        EXPECT_EQ(read->MaxLevelOnStartQuest, -1);
        EXPECT_EQ(read->FirstTutorialStep, 0);
        EXPECT_FALSE(read->IsFirstTutorialPassed());
        EXPECT_TRUE(read->IsCameraShakeEnabled);
        EXPECT_FALSE(read->IsMenuUnlocked);
        EXPECT_EQ(read->BestEndlessModeScore.Value(), 0);
    }
    EXPECT_EQ(m_capture.Count(LogLevel::Error), 0u);
}

TEST_F(UserDataTest, EveryPropertyIsStoredUnderItsNameInItsForm)
{
    UserData record;
    FillEveryProperty(record);

    record.Save();

    EXPECT_EQ(Stored(), EVERY_PROPERTY_STORED);
    EXPECT_EQ(UserData::ReadCopy(), Secure().GetString(UserData::KEY)) << "the copy is the same text";
    EXPECT_EQ(Secure().GetString(UserData::KEY).find_first_of(" \n"), std::string::npos) << "written compactly";
}

TEST_F(UserDataTest, AStoredRecordLoadsBackUnchanged)
{
    UserData record;
    FillEveryProperty(record);
    record.Save();

    const std::unique_ptr<UserData> loaded = Load();

    EXPECT_EQ(Json::parse(loaded->ToJson()), EVERY_PROPERTY_STORED);
    // Levels count from zero, so each quest adds its level plus one: (2 + 1) + (0 + 1) = 4.
    EXPECT_EQ(loaded->GetTotalMaxQuestLevel(), 4);
}

TEST_F(UserDataTest, ATextFromAnotherWriterReadsByMemberName)
{
    // Integers written as strings, an unknown member, and most members missing.
    UserData::SetUserDataJson(R"({"TotalTurnsCounter":"12","CreatedAtLong":"-7","Extra":[1],)"
                              R"("BestEndlessModeScore":{"HasValue":true,"Value":900},"PassedQuests":["4",5]})");

    const std::unique_ptr<UserData> loaded = Load();

    // Whole numbers written as strings are accepted, negative ones and those inside lists
    // included, even though other mismatches of type make the whole text unreadable.
    EXPECT_EQ(loaded->TotalTurnsCounter, 12);
    EXPECT_EQ(loaded->CreatedAtLong, -7);
    EXPECT_EQ(loaded->BestEndlessModeScore.Value(), 900);
    EXPECT_EQ(loaded->PassedQuests, (std::vector<int>{4, 5}));
    EXPECT_EQ(loaded->EndlessModeLevel, 1) << "a missing member keeps its new-record value";
    EXPECT_TRUE(loaded->IsCameraShakeEnabled);
    // Missing and unknown members are normal input, so no error may be logged and the copy is not
    // needed.
    EXPECT_EQ(m_capture.Count(LogLevel::Error), 0u);
}

TEST_F(UserDataTest, SetUserDataJsonWritesTheTextUnderBothKeys)
{
    UserData::SetUserDataJson(R"({"StarsCount":3})");

    // The text is stored as given; members it lacks are not filled in until it is loaded.
    EXPECT_EQ(Secure().GetString(UserData::KEY), R"({"StarsCount":3})");
    EXPECT_EQ(UserData::ReadCopy(), R"({"StarsCount":3})");
    EXPECT_EQ(Load()->StarsCount, 3);
}

TEST_F(UserDataTest, TheTotalMaxQuestLevelCountsLevelsFromOneAndDoesNotOverflow)
{
    UserData record;
    EXPECT_EQ(record.GetTotalMaxQuestLevel(), 0);
    record.QuestMaxLevels = {{7, 2}, {9, 0}};
    EXPECT_EQ(record.GetTotalMaxQuestLevel(), 4);
    // Each quest counts for 2147483648 levels, together 4294967296, which no int can hold. The sum
    // is capped at the largest int instead of wrapping.
    record.QuestMaxLevels = {{1, 2'147'483'647}, {2, 2'147'483'647}};
    EXPECT_EQ(record.GetTotalMaxQuestLevel(), 2'147'483'647);
}

TEST_F(UserDataTest, DisposeEndsTheSubscriptionsOfTheRecord)
{
    UserData record;
    int changes = 0;
    // Handed to the record's own subscriptions, so disposing the record ends it. The change to 10
    // is counted, and the later one to 20 is not.
    record.Subscriptions().Add(record.BestEndlessModeScore.Subscribe([&](int, int) { ++changes; }));
    record.BestEndlessModeScore = 10;

    record.Dispose();
    record.BestEndlessModeScore = 20;

    EXPECT_EQ(changes, 1);
}

// A record text that cannot be read never costs the player the stored data.
class UserDataRecoveryTest : public UserDataTest
{
protected:
    // Everything but the star count is at its new value, so that number alone tells which of
    // several texts a load ended up using.
    static std::string GoodRecord(int stars)
    {
        UserData record;
        record.StarsCount = stars;
        return record.ToJson();
    }
};

TEST_F(UserDataRecoveryTest, AnUnreadableRecordGivesWayToTheCopyAndIsKeptAside)
{
    // Covers a text cut short, valid JSON that is no object, a fraction, a text for a bool, a map
    // key that is no number, a bare number for the score and a number for a string. One bad member
    // rejects the whole text; nothing from it is mixed with the copy.
    const char* texts[] = {"{\"StarsCount\":", "42", R"({"StarsCount":1.5})", R"({"IsMenuUnlocked":"yes"})",
        R"({"QuestMaxLevels":{"seven":1}})", R"({"BestEndlessModeScore":1500})", R"({"BuildVersion":7})"};
    for (const char* text : texts)
    {
        m_capture.Clear();
        // Written anew on each pass, because the load before it has replaced the main text with a
        // readable record.
        Secure().SetString(UserData::KEY, text);
        UserData::SaveCopy(GoodRecord(17));

        const std::unique_ptr<UserData> loaded = Load();

        EXPECT_EQ(loaded->StarsCount, 17) << text;
        EXPECT_EQ(Secure().GetString("UserData_Unreadable"), text);
        EXPECT_TRUE(m_capture.Contains(LogLevel::Error, "Stored UserData cannot be read")) << text;
        EXPECT_EQ(Stored()["StarsCount"], 17) << "the record is readable again";
    }
}

TEST_F(UserDataRecoveryTest, WhenNeitherTextReadsANewRecordStartsAndBothAreKept)
{
    Secure().SetString(UserData::KEY, "{broken");
    UserData::SaveCopy("{also broken");

    const std::unique_ptr<UserData> loaded = Load();

    EXPECT_EQ(loaded->ToJson(), UserData().ToJson());
    // Each rejected text stays in the store it came from: the main one in the secure store, the
    // copy in the preferences.
    EXPECT_EQ(Secure().GetString("UserData_Unreadable"), "{broken");
    EXPECT_EQ(Preferences().GetString("UserData_Copy_Unreadable"), "{also broken");
    // The new record is also written over the unreadable copy, so the next start finds two good
    // texts.
    EXPECT_EQ(UserData::ReadCopy(), UserData().ToJson());
}

TEST_F(UserDataRecoveryTest, ARecordThatFailsItsIntegrityCheckGivesWayToTheCopy)
{
    testing::TemporaryFolder folder;
    const auto storeFile = folder.Path() / "secure.json";
    const auto keyFile = folder.Path() / "secure.key";
    {
        // Lives in its own scope, so that it is gone before its file is edited and opened by a
        // second store.
        SecureStore secure(storeFile, keyFile);
        secure.SetString(UserData::KEY, GoodRecord(17));
    }
    Json file = Json::parse(std::ifstream(storeFile));
    // Changes only the value and leaves the rest of the entry as it was written for 17 stars. The
    // new value is a perfectly readable record, so nothing but the integrity check can turn it
    // down.
    file["entries"][UserData::KEY]["value"] = GoodRecord(9999);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next store opens it.
    std::ofstream(storeFile) << file.dump();
    SecureStore tampered(storeFile, keyFile);
    m_app.GetEngine().SetStores(&Preferences(), &tampered);
    UserData::SaveCopy(GoodRecord(17));

    const std::unique_ptr<UserData> loaded = Load();

    EXPECT_EQ(loaded->StarsCount, 17);
    // A warning from the secure store, not the error given for a text that does not parse: here
    // the store yields no value to parse.
    EXPECT_TRUE(m_capture.Contains(LogLevel::Warning, "UserData could not be had from the secure store"));
    EXPECT_EQ(Json::parse(tampered.GetString(UserData::KEY))["StarsCount"], 17);
    // What is kept is the whole store entry as JSON. Its "value" is itself a record written as a
    // string, hence the second parse.
    const Json keptAside = Json::parse(tampered.GetString("UserData_Unreadable"));
    EXPECT_EQ(Json::parse(keptAside["value"].get<std::string>())["StarsCount"], 9999)
        << "the rejected entry is kept before the save replaces it";
    // The store is a local and the app a fixture member that outlives it, so the engine must let
    // go of the pointer before the test returns. The checks above are EXPECTs, so a failed one
    // still reaches this line.
    m_app.GetEngine().SetStores(&Preferences(), nullptr);
}

} // namespace
} // namespace bw
