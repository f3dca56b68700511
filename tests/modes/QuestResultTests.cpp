#include "modes/ClassicTestSupport.h"

#include "app/FadePanel.h"
#include "app/UIManager.h"
#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Slider.h"
#include "engine/Time.h"
#include "menu/MainPanelData.h"
#include "modes/quest/QuestModePanelData.h"
#include "modes/quest/QuestModeResultGemView.h"
#include "modes/quest/QuestModeResultPanel.h"
#include "modes/quest/QuestNavigation.h"
#include "modes/quest/QuestResultTemplates.h"
#include "platform/headless/HeadlessApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bw {
namespace {

constexpr int QUEST_ID = 901;
// The log line by which the tests recognise that an interstitial was asked for, since no ad
// appears in a headless run.
constexpr const char* INTERSTITIAL_LINE = "No interstitial available at ad_interstitial_continue_quest";

// The level screen and the main menu as the result popup knows them: panels named by their types.
class QuestModePanel : public UIPanelOf<QuestModePanelData>
{
};

class MainPanel : public UIPanelOf<MainPanelData>
{
};

// The lambda keeps the pointer and not a copy of the text, so name must stay valid for as long as
// the template is registered; the constants passed here do. The component type matters because
// Shown looks panels up by type, not by node name.
template <class T>
void RegisterStandIn(Engine& engine, const char* name)
{
    engine.Templates().Register(std::string(UIManager::PANELS_PATH) + name, [name](Node& parent) -> Node& {
        Node& node = parent.CreateChild(name);
        node.AddComponent<T>();
        return node;
    });
}

// A quest of three levels: a score level of 300, a gem level of three blue and two red gems, a score level of 300.
class QuestResultTest : public testing::ClassicScreenTest
{
public:
    // Order matters: the templates must be registered and the quest added before ShowPanel,
    // because the panel is built from its template and LevelData looks the level up in the quest
    // list.
    QuestResultTest()
    {
        Engine& engine = m_app.GetEngine();
        QuestResultTemplates::Register(engine);
        engine.Templates().Register(std::string(UIManager::PANELS_PATH) + "FadePanel", FadePanel::Build);
        RegisterStandIn<QuestModePanel>(engine, QuestNavigation::QUEST_PANEL);
        RegisterStandIn<MainPanel>(engine, QuestNavigation::MAIN_PANEL);
        AddQuest();
        // A day ahead keeps the quest running during the tests; the replay test sets its own
        // times.
        GameLauncher::UserData().SetCurrentQuestExpireTime(Time::LocalNow() + std::chrono::hours(24));
        UIManager::I().ShowPanel(QuestNavigation::QUEST_PANEL, LevelData(0));
        m_app.StepUntil([this] { return Shown<QuestModePanel>() != nullptr; }, 30);
    }

    std::shared_ptr<QuestModePanelData> LevelData(int levelIndex) const
    {
        auto data = std::make_shared<QuestModePanelData>();
        data->QuestID = QUEST_ID;
        data->LevelIndex = levelIndex;
        // Config points at the level held in the quest list, so tests can tell levels apart by
        // address.
        data->Config = Config->questsList.GetQuestLevel(QUEST_ID, levelIndex);
        return data;
    }

    // The outcome is taken from isWin alone and not worked out from the score, so the caller must
    // pass values that fit together.
    std::shared_ptr<QuestModeResultPanelData> ResultData(int levelIndex, bool isWin, int score = 0)
    {
        auto data = std::make_shared<QuestModeResultPanelData>();
        data->IsWin = isWin;
        data->PanelData = LevelData(levelIndex);
        data->Score = score;
        return data;
    }

    // Returns once the popup node exists, while its sequence is still running. Tests that look at
    // the middle of the sequence start from here; the others go on with StepToEnd.
    void ShowResult(std::shared_ptr<QuestModeResultPanelData> data)
    {
        UIManager::I().ShowPopup<QuestModeResultPanel>(std::move(data));
        ASSERT_TRUE(m_app.StepUntil([this] { return Result() != nullptr; }, 30));
    }
    // Until the continue or replay button is offered.
    void StepToEnd()
    {
        // Either button ends the wait, so this serves wins and losses alike. The limit is 720
        // steps, twelve seconds at 60 steps a second.
        ASSERT_TRUE(m_app.StepUntil([this] { return Find("Card/ContinueButton")->ActiveSelf() ||
            Find("Card/ReplayButton")->ActiveSelf(); }, 60 * 12));
    }
    void Press(const char* path)
    {
        // Invokes the click handler directly, without a pointer event and without asking whether
        // the button is active. The second that follows gives the popup time to close and the next
        // panel time to open.
        Find(path)->GetComponent<Button>()->OnClick.Invoke();
        StepSeconds(1.0f);
    }

    template <class T>
    T* Shown()
    {
        return m_app.Root().Find("Panels")->GetComponentInChildren<T>();
    }
    Node* Result() const { return layers.Popups->Find("QuestModeResultPanel"); }
    // Needs an open popup, because Result() is null once it has closed; after a press that closes
    // it, check Result() instead.
    Node* Find(const std::string& path) const { return Result()->Find(path); }
    // The items come in the order of the level's gem list, so for level 1 index 0 is blue and
    // index 1 is red.
    std::vector<QuestModeResultGemView*> GoalGems() const
    {
        std::vector<QuestModeResultGemView*> items;
        Find("Card/GemsGoal/Gems")->GetComponentsInChildren(items);
        return items;
    }

private:
    void AddQuest()
    {
        QuestsList& list = Config->questsList;
        // The bundle id here and levelsBundleID below must be the same number, as that is what
        // ties the quest to its levels. The number of records must also agree with m_levelsCount.
        list.levelBundles.push_back(ReadValue<QuestLevelsBundleConfig>(nlohmann::json::parse(R"({"id": 901, "m_levels": [
            {"m_data": {"LevelType": 0, "TargetScore": 300}},
            {"m_data": {"LevelType": 1, "Gems": [{"gem": 11, "count": 3}, {"gem": 15, "count": 2}]}},
            {"m_data": {"LevelType": 0, "TargetScore": 300}}]})")));
        for (QuestLevelConfig& level : list.levelBundles.back().Levels())
            level.SetMultipliers(100, 100);
        nlohmann::json quest = {{"questID", QUEST_ID}, {"levelsBundleID", 901}, {"m_levelsCount", 3}};
        quest["tiles"] = std::vector<int>(36, 0);
        list.quests.push_back(ReadValue<QuestConfig>(quest));
    }
};

// --- The gem item ----------------------------------------------------------------------------------------------------

TEST(QuestResultGemViewTest, TheGleamWaitsUntilTheItemHasAppeared)
{
    HeadlessApp app;
    QuestModeResultGemView& item = QuestModeResultGemView::Build(app.Root());
    item.Initialize(nullptr, 2);
    EXPECT_FALSE(item.GetNode().Find("CountLabel")->ActiveSelf());
    const CanvasGroup& gleam = *item.GetNode().Find("Icon/Reflection")->GetComponent<CanvasGroup>();
    const AnimationPlayer& animation = *item.GetNode().GetComponent<AnimationPlayer>();

    item.ShowItem();
    // Asked for in the same frame as the appearance, so the item itself has to hold the gleam
    // back.
    item.ShowReflection();
    EXPECT_TRUE(item.GetNode().Find("CountLabel")->ActiveSelf());
    EXPECT_FALSE(item.GetNode().Find("CompletedIcon")->ActiveSelf());
    int framesBeforeGleam = 0;
    // The limit of 120 steps ends the loop if the gleam never starts, and the last check then
    // fails instead of the test hanging.
    while (gleam.Alpha == 0.0f && framesBeforeGleam < 120)
    {
        EXPECT_TRUE(animation.IsPlaying()) << "the gleam starts only once the appearance has stopped";
        app.Step();
        ++framesBeforeGleam;
    }
    EXPECT_GT(framesBeforeGleam, 15) << "the appearance takes about a third of a second";
    EXPECT_LT(framesBeforeGleam, 120) << "the gleam plays";
}

// --- The way on after a won level ---------------------------------------------------------------------------------

TEST_F(QuestResultTest, ContinueOpensTheNextLevelAndAfterTheLastLevelTheQuestMap)
{
    struct Case
    {
        int LevelIndex;
        const char* Label;
        bool OpensMap;
    };
    // Level 0 leads to level 1, while index 2 is the last of three and leads to the map. The map
    // case comes last because it replaces the level screen.
    for (const Case c : {Case{0, "Next level", false}, Case{2, "Continue", true}})
    {
        ShowResult(ResultData(c.LevelIndex, true, 320));
        StepToEnd();
        EXPECT_EQ(Find("Card/ContinueButton/Label")->GetComponent<Text>()->Value, c.Label) << c.LevelIndex;
        EXPECT_FALSE(Find("Card/ReplayButton")->ActiveSelf());

        Press("Card/ContinueButton");

        EXPECT_EQ(Result(), nullptr);
        if (c.OpensMap)
        {
            ASSERT_NE(Shown<MainPanel>(), nullptr);
            EXPECT_EQ(Shown<MainPanel>()->Data->ForceShowTabIndex, QuestNavigation::QUEST_MAP_TAB);
            EXPECT_EQ(Shown<QuestModePanel>(), nullptr);
        }
        else
        {
            ASSERT_NE(Shown<QuestModePanel>(), nullptr);
            const QuestModePanelData& next = *Shown<QuestModePanel>()->Data;
            EXPECT_EQ(next.LevelIndex, c.LevelIndex + 1);
            // Compares addresses, not contents: levels 0 and 2 have equal goals, so only the
            // address shows that the right record was passed on.
            EXPECT_EQ(next.Config, Config->questsList.GetQuestLevel(QUEST_ID, c.LevelIndex + 1));
        }
    }
}

// --- A lost level shows how far it got ----------------------------------------------------------------------------

TEST_F(QuestResultTest, ALostGemLevelShowsTheMissingCountOrTheDoneMarkPerGem)
{
    auto data = ResultData(1, false);
    // Blue has 2 of 3, so 1 is missing and the label reads "1". Red has 2 of 2, so nothing is
    // missing and the item reports -1, the value for a finished goal, with the mark in place of a
    // number.
    data->GemsCollected = std::map<RectType, int>{{RectType::GemBlue, 2}, {RectType::GemRed, 2}};
    ShowResult(data);
    StepToEnd();

    const std::vector<QuestModeResultGemView*> items = GoalGems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->Count(), 1);
    EXPECT_TRUE(items[0]->GetNode().Find("CountLabel")->ActiveSelf());
    EXPECT_EQ(items[0]->GetNode().Find("CountLabel")->GetComponent<Text>()->Value, "1");
    EXPECT_FALSE(items[0]->GetNode().Find("CompletedIcon")->ActiveSelf());
    EXPECT_EQ(items[1]->Count(), -1);
    EXPECT_TRUE(items[1]->GetNode().Find("CompletedIcon")->ActiveSelf());
    EXPECT_FALSE(items[1]->GetNode().Find("CountLabel")->ActiveSelf());
    EXPECT_FALSE(Find("WellDoneGems")->ActiveSelf());
    EXPECT_TRUE(Find("Card/ReplayButton")->ActiveSelf());
    EXPECT_FALSE(Find("Card/ContinueButton")->ActiveSelf());
}

TEST_F(QuestResultTest, ALostScoreLevelFillsTheBarToItsShareWhileTheNumberCountsUp)
{
    // 150 of 300 points, so the bar has to stop at 0.5.
    ShowResult(ResultData(0, false, 150));
    Slider& slider = *Find("Card/ScoreGoal/LoseSlider/Slider")->GetComponent<Slider>();
    Text& current = *Find("Card/ScoreGoal/LoseSlider/Current")->GetComponent<Text>();
    EXPECT_EQ(Find("Card/ScoreGoal/LoseSlider/Target")->GetComponent<Text>()->Value, "300");

    std::vector<float> values;
    // Samples the bar after each frame until the replay button appears, so the last sample also
    // proves that the bar is full before the button is offered.
    while (!Find("Card/ReplayButton")->ActiveSelf() && values.size() < 60 * 10)
    {
        m_app.Step();
        values.push_back(slider.Value.Value());
        // The number is the same share of the score as the bar is of the reached share.
        EXPECT_NEAR(std::stof(current.Value), slider.Value.Value() * 300.0f, 0.51f) << values.size();
    }
    EXPECT_FLOAT_EQ(values.back(), 0.5f);
    EXPECT_EQ(current.Value, "150");
    // Counts the frames well inside the range, leaving out both ends. An even fill from 0 to 0.5
    // over 60 frames would give about 48, and a jump would give almost none.
    const auto between = std::count_if(values.begin(), values.end(), [](float v) { return v > 0.05f && v < 0.45f; });
    EXPECT_GE(between, 30) << "the bar fills over about a second, not at once";
    EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
}

// --- Replay --------------------------------------------------------------------------------------------------------

TEST_F(QuestResultTest, ReplayRestartsTheLevelUnlessTheQuestHasExpired)
{
    struct Case
    {
        std::chrono::minutes ExpiresIn;
        bool OpensMap;
    };
    for (const Case c : {Case{std::chrono::minutes(30), false}, Case{std::chrono::minutes(-1), true}})
    {
        // Set anew for each case: half an hour left restarts the level, a minute past the end
        // leads to the map.
        GameLauncher::UserData().SetCurrentQuestExpireTime(Time::LocalNow() + c.ExpiresIn);
        ShowResult(ResultData(0, false, 10));
        StepToEnd();

        Press("Card/ReplayButton");

        EXPECT_EQ(Result(), nullptr);
        EXPECT_EQ(Shown<MainPanel>() != nullptr, c.OpensMap);
        if (!c.OpensMap)
        {
            ASSERT_NE(Shown<QuestModePanel>(), nullptr);
            EXPECT_EQ(Shown<QuestModePanel>()->Data->LevelIndex, 0);
            EXPECT_EQ(Shown<QuestModePanel>()->Data->Config, Config->questsList.GetQuestLevel(QUEST_ID, 0));
        }
    }
}

// --- Interstitial and the deferred save ------------------------------------------------------------------------------

TEST_F(QuestResultTest, TheDeferredSaveRunsOnceAfterTheCelebrationAndTheInterstitialOnlyWhenAsked)
{
    struct Case
    {
        int LevelIndex;
        bool IsWin;
        bool NeedInterstitial;
    };
    for (const Case c : {Case{0, true, false}, Case{0, true, true}, Case{1, true, false}, Case{0, false, false},
             Case{1, false, true}})
    {
        SCOPED_TRACE(::testing::Message() << "level " << c.LevelIndex << " win " << c.IsWin << " ad " << c.NeedInterstitial);
        // Drops the lines of the previous case, which would otherwise count as an interstitial in
        // this one.
        capture.Clear();
        auto data = ResultData(c.LevelIndex, c.IsWin, 100);
        data->NeedInterstitial = c.NeedInterstitial;
        int saves = 0;
        bool interstitialBeforeSave = false;
        // Starts at a value no visible title has, so a save that never ran cannot pass for one
        // made at alpha 0.
        float titleAlphaAtSave = -1.0f;
        // Notes the state at the moment of the save, which can't be read afterwards. The locals
        // are captured by reference, so the popup has to be closed before the iteration ends; the
        // press on BackButton does that.
        data->SaveCallback = [&] {
            ++saves;
            interstitialBeforeSave = capture.Contains(LogLevel::Info, INTERSTITIAL_LINE);
            titleAlphaAtSave = Find("Card/Title")->GetComponent<CanvasGroup>()->Alpha;
        };
        ShowResult(data);
        StepToEnd();

        EXPECT_EQ(saves, 1);
        EXPECT_EQ(interstitialBeforeSave, c.NeedInterstitial);
        EXPECT_EQ(titleAlphaAtSave, 0.0f) << "the save comes before the title shows";
        EXPECT_EQ(capture.Contains(LogLevel::Info, INTERSTITIAL_LINE), c.NeedInterstitial);
        Press("BackButton");
        // Leaving after the sequence has already saved must not save a second time.
        EXPECT_EQ(saves, 1);
        ASSERT_NE(Shown<MainPanel>(), nullptr);
        // Back has led to the main panel, so the level screen is put back for the next case to
        // start from.
        UIManager::I().ChangePanel(QuestNavigation::MAIN_PANEL, QuestNavigation::QUEST_PANEL, LevelData(0));
        StepSeconds(1.0f);
    }
}

TEST_F(QuestResultTest, BackDuringTheCelebrationLeavesAtOnceAndStillSavesTheLevelOnce)
{
    auto data = ResultData(1, true);
    int saves = 0;
    data->SaveCallback = [&saves] { ++saves; };
    ShowResult(data);
    // Early enough that the celebration is showing and the save is still pending, which the next
    // two checks confirm before back is pressed.
    StepSeconds(0.3f);
    ASSERT_TRUE(Find("WellDoneGems")->ActiveSelf());
    EXPECT_EQ(saves, 0) << "not before the middle of the sequence";

    Press("BackButton");

    EXPECT_EQ(Result(), nullptr);
    // Back has to make the pending save itself. Press runs another second, so a second save from
    // the interrupted sequence in that time would be counted too.
    EXPECT_EQ(saves, 1);
    ASSERT_NE(Shown<MainPanel>(), nullptr);
    EXPECT_EQ(Shown<MainPanel>()->Data->ForceShowTabIndex, QuestNavigation::QUEST_MAP_TAB);
}

} // namespace
} // namespace bw
