#include "publisher/StandInTestSupport.h"

#include "engine/Log.h"
#include "generation/BaseGenerator.h"
#include "publisher/VormelApp.h"
#include "services/ConfigJson.h"
#include "services/ConfigLoader.h"
#include "services/GameConfig.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bw {
namespace {

// The first of the two error lines logged for an unreadable text; the second carries the details.
const std::string DESERIALIZING_ERROR = "Error while deserializing json! See error text below";

// Climbs from this source file through services and tests to the project root. The path is fixed
// when the file is compiled, so the source tree must still be in place when the tests run.
std::filesystem::path ShippedAssets()
{
    return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "assets";
}

// Starts from a default-constructed T and lets ReadValue fill it, so a short text can rely on T's
// defaults for the members it leaves out. Text that is not JSON throws from parse.
template <class T>
T FromJson(const char* text)
{
    T value;
    ReadValue(nlohmann::json::parse(text), value);
    return value;
}

// Reduces weight groups to their scores, which are chosen to differ between asset and remote text
// and so tell which of the two is in use.
std::vector<int> WeightScores(const std::vector<WeightsGroup>& groups)
{
    std::vector<int> scores;
    for (const WeightsGroup& group : groups)
        scores.push_back(group.score);
    return scores;
}

// A fresh stand-in whose remote record the test sets, as the operator's remote configuration would.
class RemoteConfigTest : public testing::StandInTest
{
protected:
    // Replaces the whole remote record: keys left out keep their defaults.
    void SetRemote(const nlohmann::json& values)
    {
        StartStandIn(m_folder.Write("remote.json", values.dump()), 0.0);
        VormelApp::init();
    }

    // Looks at error records only, so lines of other levels do not disturb the count. The second
    // message is checked just for being present and different from the heading, since its wording
    // depends on what failed.
    static void ExpectDeserializingErrors(const LogCapture& log)
    {
        std::vector<std::string> errors;
        for (const LogRecord& record : log.Records())
        {
            if (record.Level == LogLevel::Error)
                errors.push_back(record.Message);
        }
        // Must be an ASSERT: it leaves this function when the count is wrong, before errors[0] and
        // errors[1] are indexed.
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_EQ(errors[0], DESERIALIZING_ERROR);
        EXPECT_FALSE(errors[1].empty());
        EXPECT_NE(errors[1], DESERIALIZING_ERROR);
    }

public:
    // Assets with values that no default or remote example shares, so a fallback is recognisable.
    FiguresConfig figures = FromJson<FiguresConfig>(R"({
        "figuresList": [
            {"ID": 1, "cells": [{"x": 0, "y": 0}, {"x": 0, "y": 1}, {"x": 0, "y": 2}], "rotatedFigureID": 16},
            {"ID": 5, "cells": [{"x": 0, "y": 0}], "rotatedFigureID": -1},
            {"ID": 7, "cells": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 0, "y": 1}, {"x": 1, "y": 1}], "rotatedFigureID": -1},
            {"ID": 16, "cells": [{"x": 0, "y": 0}, {"x": 1, "y": 0}, {"x": 2, "y": 0}], "rotatedFigureID": 1}],
        "m_findBestFigureList": [{"id": 3}],
        "m_endlessModeWeights": [{"score": 111, "weights": [{"ID": 1, "Weight": 5}]}],
        "m_questModeWeights": [{"score": 222, "weights": [{"ID": 1, "Weight": 5}]}]})");
    // The members left out here keep their defaults, which the score cases below expect next to
    // the asset values: 3 and 10 for endless mode, 3 for quest mode.
    ScoreConfig scores = FromJson<ScoreConfig>(R"({
        "m_endlessModeScoreConfig": {"scoreForLine": [11], "cleanFieldBonus": 333},
        "m_questModeScoreConfig": {"scoreForLine": [12]}})");
    // The minimum of 1500 differs from the default of 1000, so a result of 1500 can only have come
    // from this asset.
    ReviveConfig revive = FromJson<ReviveConfig>(R"({
        "m_endlessModeMinBestScore": 1500, "m_endlessModeScorePercents": [40], "m_questModeProgressPercents": [60]})");
};

// One owning property of a remote JSON table: its key, a readable remote text, and how to tell the remote value
// from the asset value.
struct JsonOverrideCase
{
    // Names the property in the remote record and also serves as the test's name, so it must be
    // unique and made of characters that gtest allows in names.
    const char* Key;
    const char* RemoteJson;
    // Calling either predicate is itself the read that settles the property, so a test's log
    // capture has to be in place before the call. They take the base fixture, whose figures,
    // scores and revive are public because protected members cannot be reached through such a
    // reference.
    std::function<bool(const RemoteConfigTest&)> ShowsRemote;
    std::function<bool(const RemoteConfigTest&)> ShowsAsset;
};

class JsonOverrideTest : public RemoteConfigTest, public ::testing::WithParamInterface<JsonOverrideCase>
{
public:
    // Static, because gtest collects the cases before any fixture object exists.
    static std::vector<JsonOverrideCase> Cases()
    {
        using Ints = std::vector<int>;
        using Figures = std::vector<PredefinedFigure>;
        using Test = const RemoteConfigTest&;
        // Several remote texts leave members out on purpose. The second endless weight group has
        // no score and is expected to get 100, which gives {500, 100}; the endless score text sets
        // the lines and the bonus only, so 3 and 10 come from the defaults and not from the asset.
        return {
            {"endlessModeFigureWeights", R"([{"score": 500, "weights": [{"ID": 7, "Weight": 2}]}, {"weights": []}])",
                [](Test t) { return WeightScores(t.figures.EndlessModeWeights()) == Ints{500, 100}; },
                [](Test t) { return WeightScores(t.figures.EndlessModeWeights()) == Ints{111}; }},
            {"questModeFigureWeights", R"([{"score": 700, "weights": [{"ID": 7, "Weight": 2}]}])",
                [](Test t) { return WeightScores(t.figures.QuestModeWeights()) == Ints{700}; },
                [](Test t) { return WeightScores(t.figures.QuestModeWeights()) == Ints{222}; }},
            {"findBestFiguresList", R"([{"id": 5}, {"id": 7}])",
                [](Test t) { return t.figures.FindBestFigureList() == Figures{{5}, {7}}; },
                [](Test t) { return t.figures.FindBestFigureList() == Figures{{3}}; }},
            {"endlessModeScoreConfig", R"({"scoreForLine": [10, 30, 60], "cleanFieldBonus": 500})",
                [](Test t)
                { return t.scores.EndlessModeScoreConfig() == EndlessModeScoreConfig{{10, 30, 60}, 3, 10, 500}; },
                [](Test t) { return t.scores.EndlessModeScoreConfig() == EndlessModeScoreConfig{{11}, 3, 10, 333}; }},
            {"questModeScoreConfig", R"({"scoreForLine": [20, 40], "turnDeltaToCombo": 4})",
                [](Test t) { return t.scores.QuestModeScoreConfig() == QuestModeScoreConfig{{20, 40}, 4}; },
                [](Test t) { return t.scores.QuestModeScoreConfig() == QuestModeScoreConfig{{12}, 3}; }},
            {"reviveEndlessModeScorePercents", "[50,80]",
                [](Test t) { return t.revive.EndlessModeScorePercents() == Ints{50, 80}; },
                [](Test t) { return t.revive.EndlessModeScorePercents() == Ints{40}; }},
            {"reviveQuestModeProgressPercents", "[30]",
                [](Test t) { return t.revive.QuestModeProgressPercents() == Ints{30}; },
                [](Test t) { return t.revive.QuestModeProgressPercents() == Ints{60}; }},
        };
    }
};

INSTANTIATE_TEST_SUITE_P(OwningProperties, JsonOverrideTest, ::testing::ValuesIn(JsonOverrideTest::Cases()),
    [](const ::testing::TestParamInfo<JsonOverrideCase>& testInfo) { return std::string(testInfo.param.Key); });

// The capture starts before SetRemote, so an error logged while the record is being loaded would
// fail the test as well.
TEST_P(JsonOverrideTest, AnEmptyRemoteTextLeavesTheAssetValueWithoutALogLine)
{
    LogCapture log;
    SetRemote({{GetParam().Key, ""}});
    EXPECT_TRUE(GetParam().ShowsAsset(*this));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_P(JsonOverrideTest, AReadableRemoteTextReplacesTheAssetValueAndAbsentMembersKeepTheirDefaults)
{
    LogCapture log;
    SetRemote({{GetParam().Key, GetParam().RemoteJson}});
    EXPECT_TRUE(GetParam().ShowsRemote(*this));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The capture starts after SetRemote, yet both error lines are expected in it: the text is parsed
// when the property is first read, not when the record arrives.
TEST_P(JsonOverrideTest, AnUnreadableRemoteTextLogsTwoErrorLinesAndLeavesTheAssetValue)
{
    SetRemote({{GetParam().Key, "{not json"}});
    LogCapture log;
    EXPECT_TRUE(GetParam().ShowsAsset(*this));
    ExpectDeserializingErrors(log);
}

TEST_P(JsonOverrideTest, TheFirstReadDecidesForTheRestOfTheProcess)
{
    SetRemote({{GetParam().Key, ""}});
    EXPECT_TRUE(GetParam().ShowsAsset(*this));
    // This text would pass ShowsRemote if it were looked at, so the asset value below shows that
    // the earlier empty text has already settled the property.
    SetRemote({{GetParam().Key, GetParam().RemoteJson}});
    EXPECT_TRUE(GetParam().ShowsAsset(*this)) << "a remote value arriving after the first read is not seen";
}

TEST_P(JsonOverrideTest, AParsedValueStaysAndIsNotParsedAgain)
{
    SetRemote({{GetParam().Key, GetParam().RemoteJson}});
    EXPECT_TRUE(GetParam().ShowsRemote(*this));
    // Parsing this text would log two errors. A clean log together with the old value shows that
    // the first result is kept.
    SetRemote({{GetParam().Key, "{not json"}});
    LogCapture log;
    EXPECT_TRUE(GetParam().ShowsRemote(*this));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

// The text "[]" is a value and replaces the asset's list, unlike an empty text, which leaves the
// asset's list in place.
TEST_F(RemoteConfigTest, AnEmptyRemoteListIsUsedAsSuch)
{
    SetRemote({{"endlessModeFigureWeights", "[]"}, {"reviveEndlessModeScorePercents", "[]"}});
    EXPECT_TRUE(figures.EndlessModeWeights().empty());
    EXPECT_TRUE(revive.EndlessModeScorePercents().empty());
}

TEST_F(RemoteConfigTest, JsonOfTheWrongShapeFallsBackToTheAssetValue)
{
    // The last three entries are a null where a number belongs, valid JSON that is no list, and a
    // list that is never closed.
    const char* wrongShapes[] = {
        R"({"score": 500})",                      // an object where a list belongs
        R"([{"score": "high", "weights": []}])",  // a text where a number belongs
        R"([{"score": 1.5, "weights": []}])",     // a fraction where a whole number belongs
        R"([{"score": 3000000000}])",             // beyond 32 bits
        R"([{"weights": [{"ID": 1, "Weight": null}]}])",
        "null",
        "[1, 2",
    };
    for (const char* remoteJson : wrongShapes)
    {
        SCOPED_TRACE(remoteJson);
        SetRemote({{"endlessModeFigureWeights", remoteJson}});
        // A property decides only once, so each text needs a configuration that has not been read
        // yet. Read the copy and never figures itself, or later copies may start out already
        // settled.
        FiguresConfig fresh = figures;
        LogCapture log;
        EXPECT_EQ(WeightScores(fresh.EndlessModeWeights()), std::vector<int>{111});
        ExpectDeserializingErrors(log);
    }
}

TEST_F(RemoteConfigTest, TheMinimumBestScoreForRevivesUsesTheAssetOnlyWhileTheRemoteValueIsNotSet)
{
    struct Case
    {
        int Remote;
        int Expected;
    };
    EXPECT_EQ(ReviveConfig().EndlessModeMinBestScore(), 1000) << "the asset's default";
    // Only -1 counts as not set. Zero and even -2 are taken as they are, so a check for negative
    // values would break the last case. The same revive object serves all four records, which
    // shows that this number is looked up at each call, unlike the lists.
    for (const Case& c : {Case{-1, 1500}, Case{0, 0}, Case{2500, 2500}, Case{-2, -2}})
    {
        SetRemote({{"reviveEndlessModeMinBestScore", c.Remote}});
        EXPECT_EQ(revive.EndlessModeMinBestScore(), c.Expected) << "remote " << c.Remote;
    }
}

class GameConfigTest : public RemoteConfigTest
{
protected:
    // Built without any asset file and not initialised by these tests, so what it returns comes
    // from the remote record or from defaults.
    GameConfig config;
};

TEST_F(GameConfigTest, WithoutARemoteConfigurationTheRecordDefaultsApply)
{
    EXPECT_FALSE(config.NeedShowInterstitialAtHomeButton());
    EXPECT_FALSE(config.NeedShowInterstitialAtClassicEnter());
    EXPECT_FALSE(config.RemoteLocalizationEnabled());
    EXPECT_FALSE(config.MusicEnabledByDefault());
    EXPECT_FALSE(config.SaveQuestModeStateAfterInterstitial());
    // These two switches are on by default, unlike the five above.
    EXPECT_TRUE(config.NeedDisableFiguresWithoutPlaceOnField());
    EXPECT_TRUE(config.NeedShowUniquePlaceOnField());
    EXPECT_EQ(config.LosesCountToUnlockMenu(), 3);
    EXPECT_EQ(config.EndlessModeScoreToWin(), 1000);
    EXPECT_EQ(config.EndlessModeFlowType(), 0);
    EXPECT_FLOAT_EQ(config.GeneratorTimeout(), 0.2f);
    EXPECT_FLOAT_EQ(config.EffectsSpeed(), 1.0f);
    EXPECT_FLOAT_EQ(config.FiguresMoveSpeed(), 1.0f);
    // The multipliers are percentages, so 100 leaves quest goals as designed.
    EXPECT_EQ(config.questsList.ScoreMultiplier(), 100);
    EXPECT_EQ(config.questsList.GemsMultiplier(), 100);
    EXPECT_EQ(Vormel::gameConfig().reviveTimer, 6);
}

TEST_F(GameConfigTest, ASwitchIsOnOnlyWhenItHoldsOne)
{
    struct Switch
    {
        const char* Key;
        // A pointer to the reading method, stored beside its key because the two names do not
        // always match: saveQuestModeAfterInterstitial is read by
        // SaveQuestModeStateAfterInterstitial.
        bool (GameConfig::*Read)() const;
    };
    const Switch switches[] = {
        {"musicEnabledByDefault", &GameConfig::MusicEnabledByDefault},
        {"remoteLocalizationEnabled", &GameConfig::RemoteLocalizationEnabled},
        {"saveQuestModeAfterInterstitial", &GameConfig::SaveQuestModeStateAfterInterstitial},
        {"disableFiguresWithoutPlaceOnField", &GameConfig::NeedDisableFiguresWithoutPlaceOnField},
        {"showUniquePlaceOnField", &GameConfig::NeedShowUniquePlaceOnField},
        {"needShowInterstitialAtHomeButton", &GameConfig::NeedShowInterstitialAtHomeButton},
        {"needShowInterstitialAtClassicEnter", &GameConfig::NeedShowInterstitialAtClassicEnter},
    };
    for (const Switch& remoteSwitch : switches)
    {
        // The values around 1 rule out looser tests: "not zero" would turn the switch on for -1, 2
        // and 100, and "greater than zero" for 2 and 100.
        for (const int value : {-1, 0, 1, 2, 100})
        {
            SetRemote({{remoteSwitch.Key, value}});
            EXPECT_EQ((config.*remoteSwitch.Read)(), value == 1) << remoteSwitch.Key << " = " << value;
        }
    }
}

TEST_F(GameConfigTest, PlainValuesFollowTheRemoteRecordAtEveryCall)
{
    SetRemote({{"generatorTimeout", 0.5}, {"endlessModeFlowType", 1}, {"endlessModeScoreToWin", 1200},
        {"losesCountToUnlockMenu", 5}, {"effectsSpeed", 1.5}, {"figuresMoveSpeed", 2.0},
        {"questScoreMultiplier", 150}, {"questGemsMultiplier", 50}});
    EXPECT_FLOAT_EQ(config.GeneratorTimeout(), 0.5f);
    EXPECT_EQ(config.EndlessModeFlowType(), 1);
    EXPECT_EQ(config.EndlessModeScoreToWin(), 1200);
    EXPECT_EQ(config.LosesCountToUnlockMenu(), 5);
    EXPECT_FLOAT_EQ(config.EffectsSpeed(), 1.5f);
    EXPECT_FLOAT_EQ(config.FiguresMoveSpeed(), 2.0f);
    EXPECT_EQ(config.questsList.ScoreMultiplier(), 150);
    EXPECT_EQ(config.questsList.GemsMultiplier(), 50);

    // This record replaces the first one as a whole. It does not mention questScoreMultiplier, so
    // that value drops from 150 back to its default of 100.
    SetRemote({{"generatorTimeout", 0.1}, {"losesCountToUnlockMenu", 7}});
    EXPECT_FLOAT_EQ(config.GeneratorTimeout(), 0.1f);
    EXPECT_EQ(config.LosesCountToUnlockMenu(), 7);
    EXPECT_EQ(config.questsList.ScoreMultiplier(), 100);
}

TEST_F(GameConfigTest, TheCurrentSettingIsTheFirstThemeAndAConfigurationWithoutThemesIsBroken)
{
    EXPECT_THROW(config.GetCurrentSetting(), std::out_of_range);
    config.settings = {FromJson<SettingConfig>(R"({"gems": [{"type": 12}]})"), SettingConfig{}};
    // Compares addresses, so the method must return a reference to the stored element and not to a
    // copy.
    EXPECT_EQ(&config.GetCurrentSetting(), &config.settings[0]);
}

// Remembers the configuration it was initialised with.
class RecordingGenerator : public BaseGenerator
{
public:
    // The type needs its full name here, because inside the class the inherited GameConfig() hides
    // it.
    const ::bw::GameConfig* InitializedWith() const { return GameConfig(); }
    BaseGenerator* Get(const UserData&, SaveData&, FieldState&, GeneratedFigures&, BaseGenerator*) override
    {
        // Only satisfies the interface; the tests here look at the generator's configuration and
        // do not ask it for figures.
        return this;
    }
};

// Quest levels, difficulty design data and a generator, ready for Initialize.
std::unique_ptr<GameConfig> MakeConfigToInitialize()
{
    // Held by pointer because the configuration owns its generators through unique_ptr and so
    // cannot be copied, and because the generators are later expected to hold its address.
    auto config = std::make_unique<GameConfig>();
    // Bundle 1 holds score goals only and bundle 2 a single gem level; TargetScores and GemCounts
    // rely on that order. The small odd goals are there to produce halves when they are scaled.
    ReadValue(nlohmann::json::parse(R"({"levelBundles": [{"id": 1, "m_levels": [
            {"m_data": {"LevelType": 0, "TargetScore": 200}},
            {"m_data": {"LevelType": 0, "TargetScore": 5}},
            {"m_data": {"LevelType": 0, "TargetScore": 7}}]},
        {"id": 2, "m_levels": [
            {"m_data": {"LevelType": 1, "Gems": [{"gem": 11, "count": 3}, {"gem": 15, "count": 1}]}}]}]})"),
        config->questsList);
    // A winValue of 3 marks the design data: the remote text used later sets 2.
    ReadValue(nlohmann::json::parse(R"({"m_data": {"winValue": 3, "presets": [{"from": -2, "to": 2}]}})"),
        config->questDifficultyProgressConfig);
    // Both progressions start from the same data, so a remote text applied to the wrong one shows
    // up in winValue.
    config->endlessModeDifficultyProgressConfig = config->questDifficultyProgressConfig;
    config->endlessModeGenerationFlowConfig.generators.push_back(std::make_unique<RecordingGenerator>());
    return config;
}

std::vector<int> TargetScores(const GameConfig& config)
{
    std::vector<int> targets;
    for (const QuestLevelConfig& level : config.questsList.levelBundles[0].Levels())
        targets.push_back(level.TargetScore());
    return targets;
}

// Reads the first level of the second bundle, which must be a gem level.
std::vector<int> GemCounts(const GameConfig& config)
{
    std::vector<int> counts;
    for (const QuestLevelData::GemCount& gem : config.questsList.levelBundles[1].Levels()[0].Gems().value())
        counts.push_back(gem.count);
    return counts;
}

class GameConfigInitializeTest : public RemoteConfigTest
{
protected:
    // Not yet initialised: each test sets its remote record first and then calls Initialize, which
    // is when the record is applied.
    std::unique_ptr<GameConfig> config = MakeConfigToInitialize();
};

TEST_F(GameConfigInitializeTest, ScalesEveryQuestGoalOnceWithTheMultipliersInForceAtStart)
{
    struct Case
    {
        int ScoreMultiplier;
        int GemsMultiplier;
        std::vector<int> Targets;
        std::vector<int> Gems;
    };
    // Single-precision scaling, halves rounding to even: 5 x 50 % = 2.5 -> 2, 3 x 150 % = 4.5 -> 4.
    const Case cases[] = {
        {100, 100, {200, 5, 7}, {3, 1}},
        {150, 150, {300, 8, 10}, {4, 2}},
        {50, 40, {100, 2, 4}, {1, 0}},
        {133, 100, {266, 7, 9}, {3, 1}},
    };
    // Halves go to the even neighbour in either direction: 5 x 150 % = 7.5 becomes 8, while 7 x
    // 150 % = 10.5 becomes 10. No minimum applies, so 1 x 40 % = 0.4 ends as 0.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.ScoreMultiplier);
        // Goals are scaled once per configuration, so each pair of multipliers needs an unscaled
        // one.
        const std::unique_ptr<GameConfig> fresh = MakeConfigToInitialize();
        SetRemote({{"questScoreMultiplier", c.ScoreMultiplier}, {"questGemsMultiplier", c.GemsMultiplier}});
        fresh->Initialize();
        EXPECT_EQ(TargetScores(*fresh), c.Targets);
        EXPECT_EQ(GemCounts(*fresh), c.Gems);
    }
}

TEST_F(GameConfigInitializeTest, GemGoalsKeepTheirFirstScalingWhileTheMultiplierPropertiesFollowTheRecord)
{
    SetRemote({{"questGemsMultiplier", 200}});
    config->Initialize();
    SetRemote({{"questGemsMultiplier", 50}});
    // The second call must leave the goals alone. At 200 % the counts 3 and 1 became 6 and 2;
    // applying 50 % to those would bring back 3 and 1.
    config->questsList.Initialize();
    EXPECT_EQ(GemCounts(*config), (std::vector<int>{6, 2}));
    EXPECT_EQ(config->questsList.GemsMultiplier(), 50);
}

TEST_F(GameConfigInitializeTest, EachDifficultyProgressionTakesItsOwnRemoteTextOrKeepsItsDesignData)
{
    // Leaves out loseValue, memoryCapacity, fitOnFieldFiguresCount and the first rule's chance,
    // which are expected at -1, 5, 2 and 100. A rule type may be given by name or by number; 0 is
    // FindBestFigure.
    SetRemote({{"endlessModeDifficultyProgress", R"({"winValue": 2, "presets": [{"from": 0, "to": 9,
        "generationRules": [{"rulesList": [{"type": "PuzzleSolver"}, {"type": 0, "chance": 40}]}]}]})"}});
    LogCapture log;
    config->Initialize();

    const DifficultyProgressConfig::Data& endless = config->endlessModeDifficultyProgressConfig.ConfigData();
    EXPECT_EQ(endless.winValue, 2);
    EXPECT_EQ(endless.loseValue, -1);
    EXPECT_EQ(endless.memoryCapacity, 5);
    ASSERT_EQ(endless.presets.size(), 1u);
    EXPECT_EQ(endless.presets[0].to, 9);
    ASSERT_EQ(endless.presets[0].generationRules.size(), 1u);
    const FiguresGenerationRules& rules = endless.presets[0].generationRules[0];
    EXPECT_EQ(rules.fitOnFieldFiguresCount, 2);
    ASSERT_EQ(rules.rulesList.size(), 2u);
    EXPECT_EQ(rules.rulesList[0].type, FiguresGenerationRuleType::PuzzleSolver);
    EXPECT_EQ(rules.rulesList[0].chance, 100);
    EXPECT_EQ(rules.rulesList[1].type, FiguresGenerationRuleType::FindBestFigure);
    EXPECT_EQ(rules.rulesList[1].chance, 40);

    EXPECT_EQ(config->questDifficultyProgressConfig.ConfigData().winValue, 3) << "an empty text keeps the design data";
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(GameConfigInitializeTest, AnUnreadableDifficultyTextLogsTwoErrorLinesAndKeepsTheDesignData)
{
    // The first text breaks off after the colon. The second is valid JSON, but "Random" is not
    // accepted as a rule type, and this one bad value deep inside rejects the whole text.
    const char* unreadable[] = {
        "{\"winValue\": ",
        R"({"presets": [{"generationRules": [{"rulesList": [{"type": "Random"}]}]}]})",
    };
    for (const char* remoteJson : unreadable)
    {
        SCOPED_TRACE(remoteJson);
        const std::unique_ptr<GameConfig> fresh = MakeConfigToInitialize();
        SetRemote({{"questDifficultyProgress", remoteJson}});
        LogCapture log;
        fresh->Initialize();
        EXPECT_EQ(fresh->questDifficultyProgressConfig.ConfigData().winValue, 3);
        ExpectDeserializingErrors(log);
    }
}

TEST_F(GameConfigInitializeTest, HandsTheRootConfigurationToEveryGenerator)
{
    config->Initialize();
    const auto& generators = config->endlessModeGenerationFlowConfig.generators;
    // The cast to a reference throws if the entry is no RecordingGenerator. The addresses must
    // match: the generator refers to this very configuration, not to a copy.
    EXPECT_EQ(dynamic_cast<const RecordingGenerator&>(*generators[0]).InitializedWith(), config.get());
}

CameraShakeSettings Shake(int maxComboNumber, float duration = 1.0f)
{
    CameraShakeSettings shake;
    shake.maxComboNumber = maxComboNumber;
    shake.duration = duration;
    return shake;
}

TEST(VisualEffectsConfigTest, ThePerfectBannerIsTheFirstEntryCoveringTheLinesElseTheLast)
{
    VisualEffectsConfig effects;
    EXPECT_EQ(effects.GetPerfectSettings(2), nullptr);
    effects.perfectSettingsList = {{2, "Good"}, {3, "Great"}, {4, "Amazing"}};
    // Six lines lie beyond the last entry and still get "Amazing"; null is returned only for the
    // empty list above.
    const std::pair<int, const char*> cases[] = {{2, "Good"}, {3, "Great"}, {4, "Amazing"}, {6, "Amazing"}};
    for (const auto& [lines, banner] : cases)
    {
        ASSERT_NE(effects.GetPerfectSettings(lines), nullptr);
        EXPECT_EQ(effects.GetPerfectSettings(lines)->perfect, banner) << lines << " lines";
    }
}

TEST(VisualEffectsConfigTest, TheCameraShakeIsTheLastEntryTheComboHasReached)
{
    VisualEffectsConfig effects;
    EXPECT_EQ(effects.GetCameraShakeSettings(3), nullptr);
    effects.cameraShakeSettingsList = {Shake(2), Shake(4), Shake(6)};
    // The expected -1 stands for null: combo 1 is below the first entry. In between, the lower
    // entry holds, so 3 takes the entry for 2 and 5 the entry for 4.
    const std::pair<int, int> cases[] = {{1, -1}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 6}, {9, 6}};
    for (const auto& [combo, expected] : cases)
    {
        const CameraShakeSettings* shake = effects.GetCameraShakeSettings(combo);
        EXPECT_EQ(shake != nullptr ? shake->maxComboNumber : -1, expected) << "combo " << combo;
    }
}

TEST(VisualEffectsConfigTest, TheBoosterShakeIsTheEntryMadeForComboFive)
{
    VisualEffectsConfig effects;
    // Combo 5 would get the entry for 4 from GetCameraShakeSettings, but the booster shake accepts
    // only an entry for exactly 5, hence null.
    effects.cameraShakeSettingsList = {Shake(4), Shake(6)};
    EXPECT_EQ(effects.GetBoosterShakeSettings(), nullptr);
    // Added behind the entry for 6, so it has to be found out of order. The duration of 0.7 tells
    // it from the helper's default of 1.
    effects.cameraShakeSettingsList.push_back(Shake(5, 0.7f));
    ASSERT_NE(effects.GetBoosterShakeSettings(), nullptr);
    EXPECT_FLOAT_EQ(effects.GetBoosterShakeSettings()->duration, 0.7f);
}

// A copy of the shipped configuration in a folder of its own, to be broken one file at a time.
class ConfigLoaderTest : public ::testing::Test
{
protected:
    // The temporary folder is declared further down but, being a member, exists before this body
    // runs. A missing source folder makes copy throw, which fails the test.
    ConfigLoaderTest()
    {
        std::filesystem::copy(ShippedAssets() / ConfigLoader::CONFIG_FOLDER, ConfigFolder(),
            std::filesystem::copy_options::recursive);
    }

public:
    // This helper and the three below are public and const because the Break callbacks get the
    // fixture as a const reference from outside the class; they change files, not the fixture.
    std::filesystem::path ConfigFolder() const { return m_folder.Path() / ConfigLoader::CONFIG_FOLDER; }

    // Removing a name that does not exist is no error here; the test would fail later, when the
    // unbroken copy still loads.
    void Remove(const std::string& name) const { std::filesystem::remove(ConfigFolder() / name); }

    void Write(const std::string& name, const std::string& content) const
    {
        // The temporary stream is closed at the end of this statement, so the whole content is on
        // disk before the loader runs.
        std::ofstream(ConfigFolder() / name, std::ios::trunc) << content;
    }

    // Edits the parsed file and writes it back as valid JSON, so the loader gets past parsing and
    // has to fail on the changed content.
    void Change(const std::string& name, const std::function<void(nlohmann::json&)>& change) const
    {
        std::ifstream in(ConfigFolder() / name);
        nlohmann::json json = nlohmann::json::parse(in);
        change(json);
        Write(name, json.dump());
    }

protected:
    // Its path is passed to Load in place of the assets folder; the configuration lies one level
    // below, in ConfigFolder().
    testing::TemporaryFolder m_folder;
};

TEST_F(ConfigLoaderTest, TheShippedConfigurationLoadsAndInitialises)
{
    LogCapture log;
    const std::unique_ptr<GameConfig> config = ConfigLoader::Load(ShippedAssets());
    ASSERT_NE(config, nullptr);
    config->Initialize();
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_FALSE(config->GetCurrentSetting().rectSettingsList.empty());
    EXPECT_FALSE(config->figuresConfig.EndlessModeWeights().empty());
    EXPECT_FALSE(config->scoreConfig.EndlessModeScoreConfig().scoreForLine.empty());
    EXPECT_FALSE(config->questsList.quests.empty());
}

TEST_F(ConfigLoaderTest, TheShippedCatalogueHoldsEveryShapeTheConfigurationNames)
{
    const std::unique_ptr<GameConfig> config = ConfigLoader::Load(ShippedAssets());
    ASSERT_NE(config, nullptr);
    const FiguresConfig& figures = config->figuresConfig;
    // Starts with three shapes that are checked whether or not a list names them. The loops then
    // add each ID found in the weights, the predefined lists and the quest levels; repeats do no
    // harm.
    std::vector<int> named = {1, 7, 16};
    for (const auto* weights : {&figures.EndlessModeWeights(), &figures.QuestModeWeights()})
        for (const WeightsGroup& group : *weights)
            for (const FigureWeight& weight : group.weights)
                named.push_back(weight.ID);
    const PuzzleSolverGeneratorConfig& puzzles = config->puzzleSolverGeneratorConfig;
    const std::vector<PredefinedFigure>* lists[] = {
        &figures.FindBestFigureList(), &puzzles.figuresToSolveList, &puzzles.notFitFiguresList};
    for (const std::vector<PredefinedFigure>* list : lists)
        for (const PredefinedFigure& figure : *list)
            named.push_back(figure.id);
    for (const QuestLevelsBundleConfig& bundle : config->questsList.levelBundles)
        for (const QuestLevelConfig& level : bundle.Levels())
            for (const QuestLevelData::PredefinedFigure& figure : level.Data().PredefinedFigures)
                named.push_back(figure.id);
    for (const int id : named)
        EXPECT_NE(figures.GetByID(id), nullptr) << "shape " << id;
}

TEST_F(ConfigLoaderTest, EveryShippedRotationTwinHoldsTheShapeTurnedAQuarterClockwise)
{
    const std::unique_ptr<GameConfig> config = ConfigLoader::Load(ShippedAssets());
    ASSERT_NE(config, nullptr);
    for (const FigureConfig& figure : config->figuresConfig.figuresList)
    {
        // An ID of -1 means that the shape has no twin.
        if (figure.rotatedFigureID == -1)
            continue;
        const FigureConfig* rotated = config->figuresConfig.GetByID(figure.rotatedFigureID);
        ASSERT_NE(rotated, nullptr) << "twin of " << figure.ID;
        int height = 0;
        for (const Vec2Int& cell : figure.cells)
            height = std::max(height, cell.y + 1);
        // With equal sizes, finding each turned cell in the twin is enough: for distinct cells no
        // extra one can be left over.
        ASSERT_EQ(rotated->cells.size(), figure.cells.size()) << figure.ID;
        for (const Vec2Int& cell : figure.cells)
        {
            // Clockwise with y counted downwards. A column of three, (0,0), (0,1), (0,2), has
            // height 3 and turns into (2,0), (1,0), (0,0), a row of three.
            const Vec2Int turned{height - 1 - cell.y, cell.x};
            EXPECT_NE(std::find(rotated->cells.begin(), rotated->cells.end(), turned), rotated->cells.end())
                << "shape " << figure.ID << " cell (" << cell.x << ", " << cell.y << ")";
        }
    }
}

struct BrokenFileCase
{
    const char* Name;
    std::function<void(const ConfigLoaderTest&)> Break;
    // The file the error must name. For a missing asset that is the asset itself, not the root
    // file that refers to it.
    const char* File;
    // A piece of the message that shows the cause, such as a key, a path like
    // figuresList[2].cells[0].x or a phrase.
    const char* Fragment;
};

class ConfigLoaderFailureTest : public ConfigLoaderTest, public ::testing::WithParamInterface<BrokenFileCase>
{
};

// Each entry breaks a single file at one stage: reading, parsing, references, value types or the
// rule that shape IDs are unique. The last two depend on the shipped shapes: the list needs a
// third entry with cells, and a shape other than the second must have the ID 1.
const BrokenFileCase BROKEN_FILES[] = {
    {"MissingRoot", [](const ConfigLoaderTest& t) { t.Remove("GameConfig.json"); }, "GameConfig.json", "missing"},
    {"RootNotJson", [](const ConfigLoaderTest& t) { t.Write("GameConfig.json", "{\"settings\": "); }, "GameConfig.json",
        "parse error"},
    {"MissingReference", [](const ConfigLoaderTest& t)
        { t.Change("GameConfig.json", [](nlohmann::json& j) { j.erase("reviveConfig"); }); },
        "GameConfig.json", "reviveConfig"},
    {"NoTheme", [](const ConfigLoaderTest& t)
        { t.Change("GameConfig.json", [](nlohmann::json& j) { j["settings"] = nlohmann::json::array(); }); },
        "GameConfig.json", "settings"},
    {"MissingAssetFile", [](const ConfigLoaderTest& t) { t.Remove("ReviveConfig.json"); }, "ReviveConfig.json",
        "missing"},
    {"AssetNotJson", [](const ConfigLoaderTest& t) { t.Write("FiguresConfig.json", "{\"figuresList\": [,]}"); },
        "FiguresConfig.json", "parse error"},
    {"AssetNotAnObject", [](const ConfigLoaderTest& t) { t.Write("ScoreConfig.json", "[]"); }, "ScoreConfig.json",
        "expected an object"},
    {"WrongValueType", [](const ConfigLoaderTest& t)
        { t.Change("ReviveConfig.json", [](nlohmann::json& j) { j["m_endlessModeMinBestScore"] = "high"; }); },
        "ReviveConfig.json", "m_endlessModeMinBestScore"},
    {"NestedWrongValue", [](const ConfigLoaderTest& t)
        { t.Change("FiguresConfig.json", [](nlohmann::json& j) { j["figuresList"][2]["cells"][0]["x"] = 0.5; }); },
        "FiguresConfig.json", "figuresList[2].cells[0].x"},
    {"RepeatedShapeID", [](const ConfigLoaderTest& t)
        { t.Change("FiguresConfig.json", [](nlohmann::json& j) { j["figuresList"][1]["ID"] = 1; }); },
        "FiguresConfig.json", "the ID 1 is used by two shapes"},
};

INSTANTIATE_TEST_SUITE_P(BrokenFiles, ConfigLoaderFailureTest, ::testing::ValuesIn(BROKEN_FILES),
    [](const ::testing::TestParamInfo<BrokenFileCase>& testInfo) { return std::string(testInfo.param.Name); });

TEST_P(ConfigLoaderFailureTest, ReportsFailureWithOneErrorLineNamingTheFileAndWhatFailed)
{
    // Without this check, a copy that never loaded would make each case pass its null test for the
    // wrong reason.
    ASSERT_NE(ConfigLoader::Load(m_folder.Path()), nullptr) << "the copy loads before it is broken";
    GetParam().Break(*this);
    // Started only after the good load and the damage, so what it records belongs to the failing
    // load alone.
    LogCapture log;
    EXPECT_EQ(ConfigLoader::Load(m_folder.Path()), nullptr);
    const std::vector<LogRecord> records = log.Records();
    // Counts records of all levels: a failing load may write one error line and nothing else, not
    // even a warning.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Level, LogLevel::Error);
    EXPECT_NE(records[0].Message.find((ConfigFolder() / GetParam().File).string()), std::string::npos)
        << records[0].Message;
    EXPECT_NE(records[0].Message.find(GetParam().Fragment), std::string::npos) << records[0].Message;
}

} // namespace
} // namespace bw
