/*
 * Checks how a JSON file becomes a RemoteConfiguration, which holds the game's record and the
 * remote texts. The tests write a file into a temporary folder, read it, and compare both the
 * result and the captured log. They separate two degrees of failure: a file that cannot be used
 * leaves every default, while a bad value costs only its own key.
 */
#include "publisher/StandInTestSupport.h"
#include "publisher/VormelGameConfigReader.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

namespace {

using bw::LogCapture;
using bw::LogLevel;
using bw::RemoteConfiguration;
using bw::VormelGameConfig;
using bw::VormelGameConfigReader;

// std::tie makes a tuple of references, so two records can be compared with == without an operator
// of their own. The tuple must not outlive the record; a temporary one is fine within a single
// EXPECT_EQ. A field missing from this list is not compared, so a new field of the record has to
// be added here too.
auto Fields(const VormelGameConfig& c)
{
    return std::tie(c.endlessModeScoreConfig, c.endlessModeFigureWeights, c.endlessModeDifficultyProgress,
        c.questModeScoreConfig, c.questModeFigureWeights, c.questDifficultyProgress, c.questScoreMultiplier,
        c.questGemsMultiplier, c.disableFiguresWithoutPlaceOnField, c.showUniquePlaceOnField,
        c.needShowInterstitialAtHomeButton, c.needShowInterstitialAtClassicEnter, c.saveQuestModeAfterInterstitial,
        c.remoteLocalizationEnabled, c.soundsOverridePresetName, c.findBestFiguresList, c.figuresMoveSpeed,
        c.effectsSpeed, c.musicEnabledByDefault, c.losesCountToUnlockMenu, c.endlessModeScoreToWin,
        c.reviveEndlessModeMinBestScore, c.reviveEndlessModeScorePercents, c.reviveQuestModeProgressPercents,
        c.reviveTimer, c.endlessModeFlowType, c.generatorTimeout);
}

class VormelGameConfigReaderTest : public ::testing::Test
{
protected:
    // Overwrites the same remote.json at each call, so nothing of an earlier text remains.
    RemoteConfiguration ReadText(std::string_view json) const
    {
        return VormelGameConfigReader::Read(m_folder.Write("remote.json", json));
    }

    bw::testing::TemporaryFolder m_folder;
    // Captures for the whole test, so a test with a loop clears it before each case.
    LogCapture m_log;
};

TEST_F(VormelGameConfigReaderTest, EveryKeyOfTheRecordIsReadIntoItsField)
{
    // Lists and score settings arrive as strings that hold JSON text, and switches arrive as
    // numbers, not booleans. "effectsSpeed" is written as the integer 2 and still has to fill a
    // float.
    const RemoteConfiguration remote = ReadText(R"({
        "endlessModeScoreConfig": "{\"a\":1}", "endlessModeFigureWeights": "[1]",
        "endlessModeDifficultyProgress": "[2]", "questModeScoreConfig": "{\"b\":2}",
        "questModeFigureWeights": "[3]", "questDifficultyProgress": "[4]", "questScoreMultiplier": 150,
        "questGemsMultiplier": 50, "disableFiguresWithoutPlaceOnField": 0, "showUniquePlaceOnField": -1,
        "needShowInterstitialAtHomeButton": 1, "needShowInterstitialAtClassicEnter": 1,
        "saveQuestModeAfterInterstitial": 1, "remoteLocalizationEnabled": 1, "soundsOverridePresetName": "soft",
        "findBestFiguresList": "[5]", "figuresMoveSpeed": 1.5, "effectsSpeed": 2, "musicEnabledByDefault": 1,
        "losesCountToUnlockMenu": 5, "endlessModeScoreToWin": 2500, "reviveEndlessModeMinBestScore": 0,
        "reviveEndlessModeScorePercents": "[50,80]", "reviveQuestModeProgressPercents": "[60]",
        "reviveTimer": 9, "endlessModeFlowType": 1, "generatorTimeout": 0.5
    })");

    // The values stand in the order of the record's fields, so reordering the fields means
    // reordering them here. 1.5, 2 and 0.5 are exact in a float, so comparing with == is sound.
    const VormelGameConfig expected{"{\"a\":1}", "[1]", "[2]", "{\"b\":2}", "[3]", "[4]", 150, 50, 0, -1, 1, 1, 1,
        1, "soft", "[5]", 1.5f, 2.0f, 1, 5, 2500, 0, "[50,80]", "[60]", 9, 1, 0.5f};
    EXPECT_EQ(Fields(remote.GameConfig), Fields(expected));
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(m_log.Records().empty()) << m_log.Records().front().Message;
}

struct UnusableFile
{
    const char* Name;
    // Takes the folder as a parameter because the fixture owns it; it prepares the case and
    // returns the path to read.
    std::function<std::filesystem::path(const bw::testing::TemporaryFolder&)> Make;
};

TEST_F(VormelGameConfigReaderTest, AFileThatCannotBeUsedKeepsEveryDefault)
{
    // Several cases hold a usable "reviveTimer": 9, which must not get through: the file counts as
    // a whole. 1e400 is above the largest double, about 1.8e308, so parsing itself fails and the
    // good key beside it is lost as well.
    const UnusableFile cases[] = {
        {"missing", [](const auto& folder) { return folder.Path() / "absent.json"; }},
        {"a folder", [](const auto& folder) { return folder.Path(); }},
        {"empty", [](const auto& folder) { return folder.Write("remote.json", ""); }},
        {"malformed", [](const auto& folder) { return folder.Write("remote.json", R"({"reviveTimer": 9,)"); }},
        {"not an object", [](const auto& folder) { return folder.Write("remote.json", R"([{"reviveTimer": 9}])"); }},
        {"a number beyond a double",
            [](const auto& folder) { return folder.Write("remote.json", R"({"reviveTimer": 9, "effectsSpeed": 1e400})"); }},
    };
    for (const UnusableFile& file : cases)
    {
        SCOPED_TRACE(file.Name);
        // Without this, the error of the case before could satisfy the checks on the log.
        m_log.Clear();
        const std::filesystem::path path = file.Make(m_folder);

        const RemoteConfiguration remote = VormelGameConfigReader::Read(path);

        EXPECT_EQ(Fields(remote.GameConfig), Fields(VormelGameConfig{}));
        EXPECT_TRUE(remote.LocalizedMessages.empty());
        EXPECT_TRUE(m_log.Contains(LogLevel::Error, path.string()));
        EXPECT_TRUE(m_log.Contains(LogLevel::Error, "every default is kept"));
    }
}

struct WrongValue
{
    const char* Key;
    // Raw JSON put into the text unquoted, so a string value has to bring its own quotes.
    const char* Value;
};

TEST_F(VormelGameConfigReaderTest, AValueOfTheWrongTypeKeepsTheDefaultOfItsKeyOnly)
{
    // 3000000000 and -3000000000 lie outside a 32-bit int, which ends at 2147483647 and
    // -2147483648. 1e300 fits a double but not a float, whose limit is about 3.4e38. A fraction is
    // refused for an integer rather than cut, and a real list is refused where a string holding a
    // list is wanted.
    const WrongValue cases[] = {
        {"questScoreMultiplier", R"("150")"},
        {"questScoreMultiplier", "1.5"},
        {"reviveTimer", "3000000000"},
        {"reviveEndlessModeMinBestScore", "-3000000000"},
        {"musicEnabledByDefault", "true"},
        {"endlessModeFlowType", "null"},
        {"effectsSpeed", R"("fast")"},
        {"generatorTimeout", "1e300"},
        {"soundsOverridePresetName", "7"},
        {"endlessModeFigureWeights", "[1, 2]"},
    };
    // All defaults but one: the good key beside the wrong value still has to be read.
    VormelGameConfig expected;
    expected.losesCountToUnlockMenu = 7;
    for (const WrongValue& wrong : cases)
    {
        SCOPED_TRACE(std::string(wrong.Key) + " = " + wrong.Value);
        m_log.Clear();

        // In a fmt pattern {{ and }} stand for single braces, so the first case gives
        // {"questScoreMultiplier": "150", "losesCountToUnlockMenu": 7}.
        const RemoteConfiguration remote =
            ReadText(fmt::format(R"({{"{0}": {1}, "losesCountToUnlockMenu": 7}})", wrong.Key, wrong.Value));

        EXPECT_EQ(Fields(remote.GameConfig), Fields(expected));
        EXPECT_EQ(m_log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(m_log.Contains(LogLevel::Error, wrong.Key));
    }
}

TEST_F(VormelGameConfigReaderTest, AnUnknownKeyIsIgnoredWithAWarning)
{
    const RemoteConfiguration remote = ReadText(R"({"reviveTimr": 9, "reviveTimer": 8})");

    // The misspelt key must not be taken for the right one, which would give 9.
    EXPECT_EQ(remote.GameConfig.reviveTimer, 8);
    EXPECT_TRUE(m_log.Contains(LogLevel::Warning, "reviveTimr"));
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 0u);
}

TEST_F(VormelGameConfigReaderTest, RemoteTextsAreReadAndTextsThatAreNoStringsAreSkipped)
{
    const RemoteConfiguration remote =
        ReadText(R"({"localizedMessages": {"button_play": "Play!", "broken": 3, "timer_dayShort": "d"}})");

    // "timer_dayShort" follows the broken entry in the file, so reading has to go on after the
    // error.
    const std::map<std::string, std::string, std::less<>> expected = {{"button_play", "Play!"}, {"timer_dayShort", "d"}};
    EXPECT_EQ(remote.LocalizedMessages, expected);
    // "localizedMessages" is no field of the record, yet it must not be reported as an unknown
    // key.
    EXPECT_EQ(m_log.Count(LogLevel::Warning), 0u);
    EXPECT_EQ(m_log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "broken"));
}

TEST_F(VormelGameConfigReaderTest, RemoteTextsThatAreNoObjectAreDroppedAndTheRecordIsStillRead)
{
    const RemoteConfiguration remote = ReadText(R"({"localizedMessages": ["Play!"], "reviveTimer": 8})");

    // A list has no keys to look texts up by, so none of it is kept.
    EXPECT_TRUE(remote.LocalizedMessages.empty());
    EXPECT_EQ(remote.GameConfig.reviveTimer, 8);
    EXPECT_TRUE(m_log.Contains(LogLevel::Error, "localizedMessages"));
}

} // namespace
