/*
 * Checks that faults in quest content are logged, then repaired where possible or refused. The
 * base is a small faultless JSON document; the fault table breaks a fresh copy of it in one place
 * per case, loads it into a list and runs the validator, so the log line and the state left behind
 * belong to that one fault. The figure catalogue comes from the shipped configuration, which is
 * loaded once for the suite. The remaining tests hold the shipped content to the same rules and
 * load a copied configuration whose quests list has been emptied.
 */
#include "board/RectTypeExt.h"
#include "engine/Log.h"
#include "progression/QuestsList.h"
#include "progression/QuestsListValidator.h"
#include "publisher/StandInTestSupport.h"
#include "services/ConfigJson.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace bw {
namespace {

using Json = nlohmann::json;

// Climbs from this source file over progression and tests to the root of the source tree. The path
// comes from __FILE__, so the tree must still be there when the tests run.
std::filesystem::path ShippedAssets()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// Quest 7 with two levels in bundle 1 and a picture of two tiles: content without a fault.
Json SoundContent()
{
    // Two of the 36 cells are tiles, one for each of the quest's two levels, which is the fewest
    // the validator accepts without a repair.
    Json tiles = Json::array();
    for (int i = 0; i < QuestsListValidator::PICTURE_CELLS; ++i)
        tiles.push_back(i < 2 ? 1 : 0);
    // Cell 9 is (1, 1) on a field 8 wide, since 1 + 1 * 8 = 9. It holds gem 11, the kind the
    // second level's goal counts. The levels give no field size, so the 64 entries match the
    // default of 8 x 8.
    Json field = Json::array();
    for (int i = 0; i < 64; ++i)
        field.push_back(i == 9 ? 11 : -1);
    return {
        {"quests", Json::array({{{"questID", 7}, {"levelsBundleID", 1}, {"m_levelsCount", 2}, {"tiles", tiles}}})},
        {"levelBundles", Json::array({{{"id", 1}, {"m_levels", Json::array({
            {{"m_data", {{"PredefinedFigures", Json::array({{{"id", 4}}, {{"id", 6}}})},
                {"UseCustomFiguresWeightsList", true},
                {"CustomWeightsList", R"([{"weights": [{"ID": 4, "Weight": 1}]}])"}}}},
            {{"m_data", {{"LevelType", 1}, {"Gems", Json::array({{{"gem", 11}, {"count", 3}}})}, {"Field", field}}}},
        })}}})},
    };
}

// Returns a reference into the document, so a case changes the content by assigning through it.
// Assigning to a key that is absent, such as FieldSizeX, adds it.
Json& Level(Json& content, int index)
{
    return content["levelBundles"][0]["m_levels"][index]["m_data"];
}

// The configuration is shared by the tests, which only read it. If loading failed, the assertion
// in SetUp keeps the test body from running, so s_config is not dereferenced while null.
class QuestsListValidatorTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { s_config = ConfigLoader::Load(ShippedAssets()); }
    static void TearDownTestSuite() { s_config.reset(); }

    void SetUp() override { ASSERT_NE(s_config, nullptr); }

    // Fills the caller's list and lets the validator repair it in place, so the caller can inspect
    // the result afterwards. False means that the content was refused.
    static bool Check(const Json& content, QuestsList& list)
    {
        ReadValue(content, list);
        return QuestsListValidator::Check(list, s_config->figuresConfig);
    }

    static inline std::unique_ptr<GameConfig> s_config;
};

TEST_F(QuestsListValidatorTest, SoundContentPassesUntouched)
{
    LogCapture capture;
    QuestsList list;
    EXPECT_TRUE(Check(SoundContent(), list));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
    EXPECT_EQ(list.quests.size(), 1u);
    // A repair would empty the field or switch the custom weights off, so finding both intact
    // shows that nothing was touched.
    EXPECT_EQ(list.levelBundles[0].Levels()[1].Data().Field.size(), 64u);
    EXPECT_TRUE(list.levelBundles[0].Levels()[0].Data().UseCustomFiguresWeightsList);
}

TEST_F(QuestsListValidatorTest, EachFaultIsOneLineNamingItsPlaceAndIsRepairedOrRefused)
{
    struct Case
    {
        const char* Name;
        // Changes one place of a fresh document. The case's Line is then looked for in the error
        // log.
        std::function<void(Json&)> Break;
        const char* Line;
        // Refused content leaves nothing to inspect, so the fatal cases set Repaired to null and
        // the loop must not call it.
        bool Fatal;
        // What is left after the repair.
        std::function<bool(const QuestsList&)> Repaired;
    };
    // The written return type keeps this a reference; a deduced one would copy the whole level
    // data at each call.
    const auto level = [](const QuestsList& list, int index) -> const QuestLevelData& {
        return list.levelBundles[0].Levels()[static_cast<std::size_t>(index)].Data();
    };
    // The numbers in the messages follow from the base content: a width of 7 with the default
    // height of 8 needs 56 entries, erasing one of 36 picture cells leaves 35, and index 63 is
    // cell (7, 7) because 7 + 7 * 8 = 63.
    const Case cases[] = {
        {"a Field of the wrong length", [](Json& c) { Level(c, 1)["Field"].erase(0); },
            "bundle 1, level 1: the Field list holds 63 entries instead of 64", false,
            [&](const QuestsList& l) { return level(l, 1).Field.empty(); }},
        {"a Field for another size", [](Json& c) { Level(c, 1)["FieldSizeX"] = 7; },
            "bundle 1, level 1: the Field list holds 64 entries instead of 56 (7 x 8)", false,
            [&](const QuestsList& l) { return level(l, 1).Field.empty(); }},
        {"a field size that cannot be built", [](Json& c) { Level(c, 1)["FieldSizeY"] = 0; },
            "bundle 1, level 1: a field of 8 x 0 cells cannot be built", false,
            [&](const QuestsList& l) { return level(l, 1).FieldSizeY == 8 && level(l, 1).Field.empty(); }},
        {"custom weights that cannot be read",
            [](Json& c) { Level(c, 0)["CustomWeightsList"] = "[{\"weights\": "; },
            "bundle 1, level 0: the custom figure weights cannot be read", false,
            [&](const QuestsList& l) { return !level(l, 0).UseCustomFiguresWeightsList; }},
        {"custom weights naming an unknown figure",
            [](Json& c) {
                // Figure 4 is known and 999 is not. One unknown ID is enough to switch off the
                // level's whole custom list, not just that entry.
                Level(c, 0)["CustomWeightsList"] =
                    R"([{"weights": [{"ID": 4, "Weight": 1}, {"ID": 999, "Weight": 1}]}])";
            },
            "bundle 1, level 0: the custom figure weights name figure 999", false,
            [&](const QuestsList& l) { return !level(l, 0).UseCustomFiguresWeightsList; }},
        {"an unknown predefined figure", [](Json& c) { Level(c, 0)["PredefinedFigures"][0]["id"] = 999; },
            "bundle 1, level 0: predefined figure 999 is not in the figure catalogue", false,
            [&](const QuestsList& l) {
                // Only the unknown entry is removed: the list 999, 6 becomes 6.
                return level(l, 0).PredefinedFigures.size() == 1 && level(l, 0).PredefinedFigures[0].id == 6;
            }},
        {"fewer tiles than levels", [](Json& c) { c["quests"][0]["tiles"][1] = 0; },
            "quest 7: the picture has 1 tiles for 2 levels", false,
            [](const QuestsList& l) { return std::count(l.quests[0].tiles.begin(), l.quests[0].tiles.end(), 1) == 2; }},
        {"a picture of another grid", [](Json& c) { c["quests"][0]["tiles"].erase(30); },
            "quest 7: the picture holds 35 cells instead of 36", false,
            [](const QuestsList& l) { return l.quests[0].tiles.size() == 36u; }},
        {"a bundle shorter than the quest", [](Json& c) { c["quests"][0]["m_levelsCount"] = 3; },
            "quest 7: bundle 1 holds 2 levels, fewer than the quest's 3", false,
            [](const QuestsList& l) { return l.quests[0].LevelsCount() == 2; }},
        {"a gem goal listed twice", [](Json& c) { Level(c, 1)["Gems"].push_back({{"gem", 11}, {"count", 2}}); },
            "bundle 1, level 1: the gem goal GemBlue is listed twice", false,
            [&](const QuestsList& l) {
                // The first entry stays and the second is dropped. Counts of 3 and 2 leave 3, not
                // their sum.
                return level(l, 1).Gems == std::vector<QuestLevelData::GemCount>{{RectType::GemBlue, 3}};
            }},
        {"a field gem that no goal counts", [](Json& c) { Level(c, 1)["Field"][10] = 13; },
            "bundle 1, level 1: the field holds the gem GemOrange at cell (2, 1)", false,
            [&](const QuestsList& l) {
                // Index 10 is cell (2, 1). Its gem becomes an ordinary cell, so the place stays
                // filled, while the gem at index 9 is kept because a goal counts it.
                return RectTypeExt::IsOrdinary(level(l, 1).Field[10]) && level(l, 1).Field[9] == 11;
            }},
        {"a gem on the field of a score level", [](Json& c) { Level(c, 1)["LevelType"] = 0; },
            "bundle 1, level 1: the field holds the gem GemBlue at cell (1, 1)", false,
            [&](const QuestsList& l) { return RectTypeExt::IsOrdinary(level(l, 1).Field[9]); }},
        {"a number that names no cell kind", [](Json& c) { Level(c, 1)["Field"][63] = 42; },
            "bundle 1, level 1: the field holds the unknown cell kind 42 at cell (7, 7)", false,
            [&](const QuestsList& l) { return level(l, 1).Field[63] == -1; }},
        {"a quest whose bundle is missing",
            [](Json& c) {
                // Quest 8 is a copy of quest 7 that points to a bundle that does not exist. It can
                // be dropped because quest 7 is still playable; in the last case quest 7 is the
                // only quest, and there the content is refused.
                Json other = c["quests"][0];
                other["questID"] = 8;
                other["levelsBundleID"] = 9;
                c["quests"].push_back(other);
            },
            "quest 8: there is no level bundle 9", false,
            [](const QuestsList& l) { return l.quests.size() == 1u && l.quests[0].questID == 7; }},
        {"an empty quests list", [](Json& c) { c["quests"] = Json::array(); },
            "Quest content: the quests list is empty", true, nullptr},
        {"a quest of no levels", [](Json& c) { c["quests"][0]["m_levelsCount"] = 0; },
            "quest 7: the quest has 0 levels", true, nullptr},
        {"no quest with levels", [](Json& c) { c["levelBundles"][0]["m_levels"] = Json::array(); },
            "quest 7: there is no level bundle 1 with levels", true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Built anew for each case, so one case's damage cannot reach the next. The log capture is
        // new as well, which lets the count below stand for this case alone.
        Json content = SoundContent();
        c.Break(content);
        LogCapture capture;
        QuestsList list;

        EXPECT_EQ(Check(content, list), !c.Fatal);

        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.Line));
        // Calling the empty std::function of a fatal case would throw, so the loop moves on before
        // the checks of the repair.
        if (c.Fatal)
            continue;
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << "one line per fault";
        EXPECT_TRUE(c.Repaired(list));
    }
}

TEST_F(QuestsListValidatorTest, TheShippedContentLoadsWithoutAFault)
{
    LogCapture capture;
    // Loads again instead of using s_config, because the capture has to be in place before the
    // content is read. Any captured record fails the test, whatever its level.
    const std::unique_ptr<GameConfig> config = ConfigLoader::Load(ShippedAssets());
    ASSERT_NE(config, nullptr);
    for (const LogRecord& record : capture.Records())
        ADD_FAILURE() << record.Message;
    EXPECT_GE(config->questsList.quests.size(), 3u);
}

// Winning every level completes the picture, and no tile is left over.
TEST_F(QuestsListValidatorTest, EveryShippedPictureHasExactlyOneTileForEachLevel)
{
    for (const QuestConfig& quest : s_config->questsList.quests)
    {
        SCOPED_TRACE(quest.questID);
        EXPECT_EQ(quest.tiles.size(), static_cast<std::size_t>(QuestsListValidator::PICTURE_CELLS));
        // A value above 0 is a tile and 0 is a bare cell, so this counts the tiles among the 36
        // cells.
        EXPECT_EQ(std::count_if(quest.tiles.begin(), quest.tiles.end(), [](int tile) { return tile > 0; }),
            quest.LevelsCount());
    }
}

TEST_F(QuestsListValidatorTest, ContentWithoutAQuestToPlayStopsTheConfigurationFromLoading)
{
    testing::TemporaryFolder assets;
    // Starts from the real configuration, so the emptied quests list is the only difference and
    // the reason for the failed load. Without options this copies the files directly in the
    // folder, not those in subfolders.
    std::filesystem::copy(ShippedAssets() / ConfigLoader::CONFIG_FOLDER, assets.Path() / ConfigLoader::CONFIG_FOLDER);
    const std::string questsFile = std::string(ConfigLoader::CONFIG_FOLDER) + "/QuestsList.json";
    // Has to follow the copy, or the shipped list would take the place of this empty one.
    assets.Write(questsFile, R"({"quests": [], "levelBundles": []})");
    LogCapture capture;

    // A fatal fault in the quests stops the whole configuration: the caller gets null and not a
    // configuration with an empty list.
    EXPECT_EQ(ConfigLoader::Load(assets.Path()), nullptr);

    EXPECT_TRUE(capture.Contains(LogLevel::Error, "the quests list is empty"));
}

} // namespace
} // namespace bw
