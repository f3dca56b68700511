#include "modes/ClassicTestSupport.h"

#include "app/FadePanel.h"
#include "app/UIManager.h"
#include "board/IGamePanel.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "menu/MainPanel.h"
#include "menu/MenuTemplates.h"
#include "modes/classic/ClassicNavigation.h"
#include "modes/classic/ClassicPopups.h"
#include "modes/classic/ClassicTemplates.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelHeader.h"
#include "modes/classic/EndlessModeResultPanel.h"
#include "modes/classic/ReviveConfig.h"
#include "modes/classic/ReviveTimerView.h"
#include "modes/classic/RewardedAdverts.h"
#include "modes/classic/SecondChancePanel.h"
#include "persistence/SaveData.h"
#include "publisher/StandInTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace bw {
namespace {

// --- Revive thresholds -------------------------------------------------------------------------------------------

class ReviveConfigTest : public testing::ClassicScreenTest
{
public:
    static ReviveConfig Config(const char* json) { return ReadValue<ReviveConfig>(nlohmann::json::parse(json)); }
};

// One row of the classic table. A RemoteMinBestScore of -1 means the remote value is not set and
// the config's own minimum applies.
struct ClassicReviveCase
{
    const char* Name;
    int Score;
    int BestScore;
    int BestScoreOnStart;
    int RemoteMinBestScore;
    int Expected;
};

TEST_F(ReviveConfigTest, AClassicGameAllowsOneReviveForEveryScoreThresholdReached)
{
    // The score is weighed as a percentage of the best and each threshold it reaches adds one
    // revive: 850 of 1000 is 85 %, which passes 50 and 80, so 2; 499 of 1000 is 49.9 %, so 0. The
    // best score must also reach the minimum, and a game begun with no best score gets nothing,
    // whatever its score.
    const ClassicReviveCase cases[] = {
        {"85 % of the best reaches both thresholds", 850, 1000, 1000, -1, 2},
        {"60 % reaches only the first", 600, 1000, 1000, -1, 1},
        {"just below the first threshold", 499, 1000, 1000, -1, 0},
        {"exactly on a threshold counts", 800, 1000, 1000, -1, 2},
        {"a new best stands at 100 %", 1500, 1500, 1000, -1, 2},
        {"no best score when the game began", 900, 900, 0, -1, 0},
        {"best below the asset's minimum (remote not set)", 900, 999, 999, -1, 0},
        {"best below a remote minimum", 400, 400, 400, 500, 0},
        {"a remote minimum of 0 lets any best through", 250, 400, 400, 0, 1},
        {"a remote minimum of 0 and a best of 0 allow nothing", 0, 0, 0, 0, 0},
    };
    const ReviveConfig config = Config(R"({"m_endlessModeMinBestScore": 1000, "m_endlessModeScorePercents": [50, 80]})");
    for (const ClassicReviveCase& c : cases)
    {
        // The same config serves all rows, so the remote minimum has to be looked up on each call.
        // With a best of 400, the row with a minimum of 500 gives 0, and the later row with a
        // minimum of 0 gives 1.
        SetRemote({{"reviveEndlessModeMinBestScore", c.RemoteMinBestScore}});
        EXPECT_EQ(config.EndlessModeAllowedRevives(c.Score, c.BestScore, c.BestScoreOnStart), c.Expected) << c.Name;
    }
}

TEST_F(ReviveConfigTest, RemoteThresholdsDecideTheCountForTheWholeRun)
{
    // Remote lists arrive as JSON text and replace the config's lists instead of adding to them.
    // 95 % passes 30, 60 and 90, which gives 3 where the config's own single threshold would give
    // 1; quest progress of 15 passes the remote 10 but neither 50 nor 80.
    SetRemote({{"reviveEndlessModeScorePercents", "[30,60,90]"}, {"reviveQuestModeProgressPercents", "[10]"}});
    const ReviveConfig config = Config(R"({"m_endlessModeMinBestScore": 100, "m_endlessModeScorePercents": [50],
        "m_questModeProgressPercents": [50, 80]})");
    EXPECT_EQ(config.EndlessModeAllowedRevives(950, 1000, 1000), 3);
    EXPECT_EQ(config.QuestModeAllowedRevives(15.0f), 1);

    // Changing the remote list after the first count must not alter the answer, otherwise the
    // number of revives could shift in the middle of a run. A test that needs other percentages
    // has to set them before it uses a config.
    SetRemote({{"reviveEndlessModeScorePercents", ""}});
    EXPECT_EQ(config.EndlessModeAllowedRevives(950, 1000, 1000), 3) << "the first read stays in force";
}

TEST_F(ReviveConfigTest, AQuestLevelAllowsOneReviveForEveryThresholdNotAboveItsProgress)
{
    const ReviveConfig config = Config(R"({"m_questModeProgressPercents": [50, 80]})");
    struct Case
    {
        float Progress;
        int Expected;
    };
    // Progress is already a percentage, so no best score or minimum takes part. The values sit
    // close to the limits because reaching a threshold counts: 49.9 gives 0 and 50.0 gives 1.
    for (const Case c : {Case{0.0f, 0}, Case{49.9f, 0}, Case{50.0f, 1}, Case{79.0f, 1}, Case{80.0f, 2}, Case{100.0f, 2}})
        EXPECT_EQ(config.QuestModeAllowedRevives(c.Progress), c.Expected) << "progress " << c.Progress;
}

// --- Countdown ---------------------------------------------------------------------------------------------------

class ReviveTimerTest : public ::testing::Test
{
protected:
    HeadlessApp app;
    // Built under the app's root, so app has to stay declared above it: members are initialised in
    // declaration order.
    ReviveTimerView& timer = ReviveTimerView::Build(app.Root());
    int completions = 0;

    // Reads the label's text instead of the timer's value, so a label that is not refreshed fails
    // the test too.
    std::string Shown() const { return timer.GetNode().Find("Label")->GetComponent<Text>()->Value; }
    void Start(int value)
    {
        timer.Initialize(value, [this] { ++completions; });
    }
};

TEST_F(ReviveTimerTest, TheCountShowsEveryValueDownToZeroAndDeclinesOnceAtTheNextTick)
{
    struct Case
    {
        int Start;
        std::vector<std::string> Shown;
    };
    // Starting at 6, six ticks bring the label to 0, the seventh reports completion and the eighth
    // does nothing. Starting at 0, the first tick already completes. Both cases share one timer,
    // so Initialize must also make a finished timer usable again.
    for (const Case& c : {Case{6, {"6", "5", "4", "3", "2", "1", "0"}}, Case{0, {"0"}}})
    {
        completions = 0;
        Start(c.Start);
        std::vector<std::string> shown = {Shown()};
        for (int tick = 0; tick < c.Start; ++tick)
        {
            timer.OnDecreaseTimer();
            shown.push_back(Shown());
        }
        EXPECT_EQ(shown, c.Shown);
        EXPECT_EQ(completions, 0) << "still counting at 0";
        timer.OnDecreaseTimer();
        timer.OnDecreaseTimer();
        EXPECT_EQ(completions, 1) << "declined at the tick after 0, and only once";
    }
}

TEST_F(ReviveTimerTest, TicksWhilePausedChangeNothing)
{
    Start(3);
    timer.OnDecreaseTimer();
    timer.SetPauseState(true);
    // The count stands at 2 here, so five ticks would run past 0 and complete if the pause did not
    // hold them back.
    for (int tick = 0; tick < 5; ++tick)
        timer.OnDecreaseTimer();
    EXPECT_EQ(Shown(), "2");
    EXPECT_EQ(completions, 0);
    timer.SetPauseState(false);
    timer.OnDecreaseTimer();
    EXPECT_EQ(Shown(), "1") << "resumed from where it stopped";
}

TEST_F(ReviveTimerTest, TheDialsAnimationTicksOncePerInterval)
{
    Start(2);
    // Step counts frames, and the factor 60 turns seconds into frames. One interval takes 2 to 1;
    // the two intervals below take it to 0 and then to completion, so a start value of n needs n +
    // 1 intervals.
    app.Step(static_cast<int>(ReviveTimerView::TICK_INTERVAL * 60.0f));
    EXPECT_EQ(timer.Value(), 1);
    app.Step(static_cast<int>(ReviveTimerView::TICK_INTERVAL * 60.0f * 2.0f));
    EXPECT_EQ(completions, 1);
}

// --- Revive popup ------------------------------------------------------------------------------------------------

// A game panel that does nothing but be on screen.
class StandInGamePanel : public UIPanel, public IGamePanel
{
public:
    void AttachFigureToField(Figure&) override {}
    Node& EffectsRoot() override { return GetNode(); }
    const DifficultyPreset* GetDifficultyPreset() const override { return nullptr; }
    // The type is written with its namespace because inside this class the plain name SaveData
    // means this method.
    bw::SaveData& SaveData() override { return m_saveData; }

private:
    bw::SaveData m_saveData{"StandInGame"};
};

// Adverts whose availability the test sets and whose answers it gives, from the thread it chooses.
class ScriptedAdverts final : public RewardedAdverts
{
public:
    // Read at each query, so a test can make an advert come or go while the popup is open.
    bool Available = false;
    std::vector<std::string> Requested;

    bool IsAvailable(std::string_view) override { return Available; }
    void Show(std::string_view place, std::function<void(bool)> onClose) override
    {
        Requested.emplace_back(place);
        // The callback is held back until the test closes the advert, which leaves the popup
        // waiting for as long as the test wants. Another Show would replace it.
        m_onClose = std::move(onClose);
    }

    // Closes the advert on a thread of its own, as the SDK may.
    void CloseOnAnotherThread(bool rewardEarned)
    {
        // Joining makes the call synchronous: when this returns, the callback has run to its end
        // on the other thread, yet no frame has passed on the main one. The callback is moved out,
        // so each Show can be closed once.
        std::thread([onClose = std::move(m_onClose), rewardEarned] { onClose(rewardEarned); }).join();
    }

private:
    std::function<void(bool)> m_onClose;
};

class SecondChancePanelTest : public testing::ClassicScreenTest
{
public:
    static constexpr const char* GAME_PANEL = "StandInGamePanel";

    SecondChancePanelTest()
    {
        // The template has to be registered under the panels path before ShowPanel asks for the
        // panel by name.
        m_app.GetEngine().Templates().Register(std::string(UIManager::PANELS_PATH) + GAME_PANEL, [](Node& parent) -> Node& {
            Node& node = parent.CreateChild(GAME_PANEL);
            node.AddComponent<StandInGamePanel>();
            return node;
        });
        UIManager::I().ShowPanel(GAME_PANEL, nullptr);
        m_app.Step(2);
        RewardedAdverts::Replace(&adverts);
    }
    // The adverts object belongs to this fixture and is destroyed before the base class's app, so
    // the global pointer to it must be dropped first.
    ~SecondChancePanelTest() override { RewardedAdverts::Replace(nullptr); }

    void Open()
    {
        auto data = std::make_shared<SecondChancePanelData>();
        // Records both the answer and the thread it came on. The vector keeps repeated calls
        // visible, so a test can prove that the popup reports once.
        data->OnComplete = [this](bool revived) {
            outcomes.push_back(revived);
            completedOnThread = std::this_thread::get_id();
        };
        UIManager::I().ShowPopup<SecondChancePanel>(std::move(data));
        m_app.Step(2);
        // A failed ASSERT leaves only this helper, not the test that called it; later lookups
        // through Part then throw.
        ASSERT_NE(Popup(), nullptr);
    }

    Node* Popup() const { return layers.Popups->Find("SecondChancePanel"); }
    // Returns a reference, so it throws when the popup or the part is missing, which fails the
    // test with the path named. Paths are relative to the popup's card.
    Node& Part(const std::string& path) const
    {
        Node* part = Popup() != nullptr ? Popup()->Find("Card/" + path) : nullptr;
        if (part == nullptr)
            throw std::runtime_error("No part " + path);
        return *part;
    }
    Image& ReviveImage() const { return *Part("ReviveForAdsButton").GetComponent<Image>(); }
    int TimerValue() const { return Part("Timer").GetComponent<ReviveTimerView>()->Value(); }
    // Clicks at the part's position instead of invoking its handler, so a button that is not a
    // raycast target stays unpressed, as it would for a player.
    void Tap(const std::string& path) { TapAt(Middle(Part(path))); }
    void TapAt(Vec2 worldPoint)
    {
        m_app.Click(worldPoint);
        m_app.Step(2);
    }
    // Advances two frames before looking, so it also lets a pending close or a queued advert
    // answer take effect.
    bool IsClosed()
    {
        m_app.Step(2);
        return Popup() == nullptr;
    }
    ScriptedAdverts adverts;
    std::vector<bool> outcomes;
    std::optional<std::thread::id> completedOnThread;
};

TEST_F(SecondChancePanelTest, OpeningReportsTheOfferAndStartsTheRemoteCountdown)
{
    // Has to come before Open, because the countdown gets its start value as the popup opens.
    SetRemote({{"reviveTimer", 4}});
    Open();
    EXPECT_EQ(TimerValue(), 4);
    // The outer parentheses are needed because the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(Tracked("trackRewardedOffer"), (std::vector<nlohmann::json>{nlohmann::json{"ad_rewarded_revive", ""}}));
}

TEST_F(SecondChancePanelTest, WithTheStandInSdkNoAdvertIsOfferedAndTheCountdownDeclines)
{
    // Undoes the replacement made in the fixture's constructor, so the popup meets the default
    // adverts.
    RewardedAdverts::Replace(nullptr);
    Open();
    EXPECT_FALSE(ReviveImage().RaycastTarget);
    EXPECT_EQ(ReviveImage().Material, ImageMaterial::Grayscale);
    EXPECT_TRUE(Part("ReviveForAdsButton/RvNotAvailable").ActiveSelf());
    EXPECT_FALSE(Part("ReviveForAdsButton/RvAvailable").ActiveSelf());

    StepSeconds(7.0f * ReviveTimerView::TICK_INTERVAL);
    EXPECT_EQ(outcomes, std::vector<bool>{false}) << "the default countdown of 6 declines at its seventh tick";
    EXPECT_TRUE(IsClosed());
}

TEST_F(SecondChancePanelTest, TheReviveButtonWakesUpInTheFrameAnAdvertBecomesAvailable)
{
    Open();
    // Remembered while no advert is available, so the check below can tell that the button changes
    // its picture as well as its material.
    const SpritePtr inactivePicture = ReviveImage().Picture;
    Tap("ReviveForAdsButton");
    EXPECT_TRUE(adverts.Requested.empty()) << "no click goes through while there is no advert";

    adverts.Available = true;
    // A single step is enough only if the popup asks for availability every frame; asking just
    // once on opening would leave the button grey.
    m_app.Step();
    EXPECT_TRUE(ReviveImage().RaycastTarget);
    EXPECT_EQ(ReviveImage().Material, ImageMaterial::Default);
    EXPECT_NE(ReviveImage().Picture, inactivePicture);
    EXPECT_TRUE(Part("ReviveForAdsButton/RvAvailable").ActiveSelf());
    Tap("ReviveForAdsButton");
    EXPECT_EQ(adverts.Requested, std::vector<std::string>{"ad_rewarded_revive"});

    adverts.Available = false;
    m_app.Step();
    EXPECT_FALSE(ReviveImage().RaycastTarget) << "and goes back to sleep when the advert goes";
}

TEST_F(SecondChancePanelTest, ARewardFromAnotherThreadRevivesOnTheMainThreadAndCloses)
{
    adverts.Available = true;
    Open();
    Tap("ReviveForAdsButton");
    // The second tap arrives while the first advert is still open and must not request another.
    Tap("ReviveForAdsButton");
    ASSERT_EQ(adverts.Requested.size(), 1u) << "one advert at a time";
    const int pausedAt = TimerValue();
    StepSeconds(10.0f);
    EXPECT_EQ(TimerValue(), pausedAt) << "the countdown waits while the advert plays";
    EXPECT_TRUE(outcomes.empty());

    // The answer arrives off the main thread, so the popup may only pass it on there. The outcome
    // stays empty until the next Step runs it on the main thread, where nodes and game state can
    // be changed.
    adverts.CloseOnAnotherThread(true);
    EXPECT_TRUE(outcomes.empty()) << "nothing is touched on the SDK's thread";
    m_app.Step();
    EXPECT_EQ(outcomes, std::vector<bool>{true});
    EXPECT_EQ(completedOnThread, std::this_thread::get_id());
    EXPECT_TRUE(IsClosed());
    StepSeconds(10.0f);
    EXPECT_EQ(outcomes.size(), 1u) << "the countdown of a closed offer declines nothing";
}

TEST_F(SecondChancePanelTest, AnAdvertClosedWithoutRewardReturnsToTheOfferWithTheCountdownRunning)
{
    adverts.Available = true;
    Open();
    // Lets one tick go by first, so that resuming differs from restarting. From the default 6 the
    // count drops to 5, holds there during the advert and reaches 4 one interval later, while a
    // restarted timer would go back to 6.
    StepSeconds(ReviveTimerView::TICK_INTERVAL);
    Tap("ReviveForAdsButton");
    const int pausedAt = TimerValue();
    StepSeconds(3.0f);
    adverts.CloseOnAnotherThread(false);
    m_app.Step();

    EXPECT_TRUE(outcomes.empty());
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(TimerValue(), pausedAt);
    StepSeconds(ReviveTimerView::TICK_INTERVAL);
    EXPECT_EQ(TimerValue(), pausedAt - 1) << "counting on from where it stopped";
}

TEST_F(SecondChancePanelTest, DecliningReportsNoReviveOnce)
{
    Open();
    // The position is taken before the first tap, since looking the button up again would throw
    // once the popup has gone. Both taps land on the same point, and the second must neither
    // report again nor log an error.
    const Vec2 noThanks = Middle(Part("NoThanksButton"));
    TapAt(noThanks);
    TapAt(noThanks);
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_TRUE(IsClosed());
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

// Something the player or the advert does around the moment the game panel disappears.
struct GoneCase
{
    // Becomes part of the generated test name, so it must be unique and free of spaces.
    const char* Name;
    std::function<void(SecondChancePanelTest&)> Act;
};

class GamePanelGoneTest : public SecondChancePanelTest, public ::testing::WithParamInterface<GoneCase>
{
};

// The completion callback belongs to a game that is no longer on screen, so the popup must close
// without calling it, even when a reward was earned.
TEST_P(GamePanelGoneTest, WhenTheGamePanelHasGoneThePopupClosesWithoutReporting)
{
    adverts.Available = true;
    Open();
    GetParam().Act(*this);
    EXPECT_TRUE(IsClosed());
    EXPECT_TRUE(outcomes.empty());
}

INSTANTIATE_TEST_SUITE_P(Actions, GamePanelGoneTest,
    ::testing::Values(
        GoneCase{"Decline",
            [](SecondChancePanelTest& fixture) {
                UIManager::I().HidePanel<StandInGamePanel>();
                fixture.Tap("NoThanksButton");
            }},
        GoneCase{"Revive",
            [](SecondChancePanelTest& fixture) {
                UIManager::I().HidePanel<StandInGamePanel>();
                fixture.Tap("ReviveForAdsButton");
                EXPECT_TRUE(fixture.adverts.Requested.empty()) << "no advert for a game that has gone";
            }},
        GoneCase{"RewardArrivesAfterTheGameWent",
            [](SecondChancePanelTest& fixture) {
                // Here the advert is requested while the game still exists and answered after it
                // has gone. The reward is only queued at that point; the steps inside IsClosed
                // deliver it, so the popup has to look for the game again at that time.
                fixture.Tap("ReviveForAdsButton");
                UIManager::I().HidePanel<StandInGamePanel>();
                fixture.adverts.CloseOnAnotherThread(true);
            }}),
    [](const ::testing::TestParamInfo<GoneCase>& testInfo) { return std::string(testInfo.param.Name); });


// --- Result popup and the ways out of a classic game ---------------------------------------------------------------

// A real classic game on screen, with the real main menu to go to.
class ClassicFlowTest : public testing::ClassicScreenTest
{
public:
    ClassicFlowTest()
    {
        GameLauncher::UserData().FirstTutorialStep = -1;
        Engine& engine = m_app.GetEngine();
        // Every panel these flows can switch to needs its template before the first ShowPanel,
        // including the menu and the fade.
        ClassicTemplates::Register(engine);
        engine.Templates().Register(std::string(UIManager::PANELS_PATH) + "FadePanel", FadePanel::Build);
        MenuTemplates::Register(engine);
    }

    void OpenClassic()
    {
        UIManager::I().ShowPanel<EndlessModePanel>(std::make_shared<EndlessModePanelData>());
        // Waits for the panel to appear, giving up after 30 steps, then lets three seconds pass so
        // that the opening is over before a test acts.
        ASSERT_TRUE(m_app.StepUntil([this] { return Classic() != nullptr; }, 30));
        StepSeconds(3.0f);
    }
    template <class T>
    T* Shown()
    {
        // Searches only below the panels' node, so popups are not found here. Gives null when no
        // such panel is on screen.
        return m_app.Root().Find("Panels")->GetComponentInChildren<T>();
    }
    EndlessModePanel* Classic() { return Shown<EndlessModePanel>(); }
    MainPanel* Menu() { return Shown<MainPanel>(); }
    Node* Result() const { return layers.Popups->Find("EndlessModeResultPanel"); }

    void ShowResult(int score, bool isNewBestScore)
    {
        auto data = std::make_shared<EndlessModeResultPanelData>();
        data->Score = score;
        data->IsNewBestScore = isNewBestScore;
        // Hands over the data of the running game, so a classic panel must be on screen before
        // this is called.
        data->PanelData = Classic()->Data;
        UIManager::I().ShowPopup<EndlessModeResultPanel>(std::move(data));
        ASSERT_TRUE(m_app.StepUntil([this] { return Result() != nullptr; }, 30));
        StepSeconds(0.5f);
    }
    Node& ContinueButton() const
    {
        // Both variants have a continue button of their own, and the one in the active variant is
        // the one a player could press.
        Node* variant = Result()->Find("Card/BestScoreRoot");
        if (!variant->ActiveSelf())
            variant = Result()->Find("Card/NoBestScoreRoot");
        return *variant->Find("ContinueButton");
    }
    // Pressed twice before the popup has gone.
    void Continue()
    {
        // Invokes the handler directly because a click would advance frames. With no step between
        // the two calls, the button is still alive for the second one.
        Button& button = *ContinueButton().GetComponent<Button>();
        button.OnClick.Invoke();
        button.OnClick.Invoke();
        StepSeconds(1.0f);
    }
};

// The two roots are the halves of the card of which exactly one may show; Feedback lists the
// expected events in order.
struct ResultCase
{
    const char* Name;
    bool IsNewBestScore;
    const char* ShownRoot;
    const char* HiddenRoot;
    std::vector<std::string> Feedback;
};

class ResultVariantTest : public ClassicFlowTest, public ::testing::WithParamInterface<ResultCase>
{
};

TEST_P(ResultVariantTest, ThePopupShowsItsVariantWithTheScoresAndGreetsWithSoundAndHaptic)
{
    const ResultCase& c = GetParam();
    OpenClassic();
    // Set between opening the game and showing the result, because the popup reads the stored best
    // when it is shown. The best-score label is filled in both variants, even while its root is
    // hidden.
    GameLauncher::UserData().BestEndlessModeScore = 2400;
    // Drops what opening the game played, so the comparison below sees the popup's events alone.
    feedback.Events.clear();
    ShowResult(1800, c.IsNewBestScore);

    EXPECT_TRUE(Result()->Find(std::string("Card/") + c.ShownRoot)->ActiveSelf());
    EXPECT_FALSE(Result()->Find(std::string("Card/") + c.HiddenRoot)->ActiveSelf());
    EXPECT_EQ(Result()->Find(std::string("Card/") + c.ShownRoot + "/Score")->GetComponent<Text>()->Value, "1800");
    EXPECT_EQ(Result()->Find("Card/NoBestScoreRoot/BestScore")->GetComponent<Text>()->Value, "2400");
    EXPECT_EQ(feedback.Events, c.Feedback);
}

INSTANTIATE_TEST_SUITE_P(Variants, ResultVariantTest,
    ::testing::Values(
        ResultCase{"NewBestScore", true, "BestScoreRoot", "NoBestScoreRoot",
            {"sound continue_button", "sound new_record", testing::FeedbackRecorder::Haptic(HapticPreset::Success)}},
        ResultCase{"NoNewBestScore", false, "NoBestScoreRoot", "BestScoreRoot",
            {"sound continue_button", "sound game_over_popup",
                testing::FeedbackRecorder::Haptic(HapticPreset::MediumImpact)}}),
    [](const ::testing::TestParamInfo<ResultCase>& testInfo) { return std::string(testInfo.param.Name); });

// Losses so far, whether the menu is open already, and the number of losses that opens it.
struct ContinueCase
{
    const char* Name;
    int LosesCount;
    bool IsMenuUnlocked;
    int RemoteLosesCountToUnlockMenu;
    bool OpensMenu;
};

class ContinueTest : public ClassicFlowTest, public ::testing::WithParamInterface<ContinueCase>
{
};

// The menu opens when it is still locked and the losses have reached the remote count: 2 of 3
// replays, 3 and 7 of 3 open it. Once it is unlocked, even 9 losses just start another game. The
// count is compared as stored, without adding the result being shown.
TEST_P(ContinueTest, ContinueReplaysUntilEnoughLossesThenOpensTheMenuOnce)
{
    const ContinueCase& c = GetParam();
    SetRemote({{"losesCountToUnlockMenu", c.RemoteLosesCountToUnlockMenu}});
    UserData& user = GameLauncher::UserData();
    user.EndlessModeLosesCount = c.LosesCount;
    user.IsMenuUnlocked = c.IsMenuUnlocked;
    OpenClassic();
    // A node reference can tell that the old game was destroyed; comparing pointers could not,
    // since a new panel may get the same address.
    const NodeRef finished = Classic()->GetNode().Ref();
    ShowResult(100, false);

    Continue();

    EXPECT_EQ(Result(), nullptr);
    EXPECT_EQ(UIManager::I().PopupStackSize(), 0u);
    if (c.OpensMenu)
    {
        EXPECT_NE(Menu(), nullptr);
        EXPECT_EQ(Classic(), nullptr);
    }
    else
    {
        EXPECT_EQ(Menu(), nullptr);
        ASSERT_NE(Classic(), nullptr);
        EXPECT_FALSE(finished.IsAlive()) << "a new game";
        std::vector<EndlessModePanel*> games;
        // Continue presses twice, so an unguarded handler would leave two games under the panels'
        // node.
        m_app.Root().Find("Panels")->GetComponentsInChildren(games);
        EXPECT_EQ(games.size(), 1u) << "one game, however often continue was pressed";
    }
}

INSTANTIATE_TEST_SUITE_P(Losses, ContinueTest,
    ::testing::Values(ContinueCase{"FirstLoss", 1, false, 3, false}, ContinueCase{"SecondLoss", 2, false, 3, false},
        ContinueCase{"ThirdLoss", 3, false, 3, true}, ContinueCase{"LaterLossesWhileLocked", 7, false, 3, true},
        ContinueCase{"MenuAlreadyUnlocked", 9, true, 3, false}, ContinueCase{"RemoteCountOfOne", 1, false, 1, true}),
    [](const ::testing::TestParamInfo<ContinueCase>& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(ClassicFlowTest, ReplayFromTheSettingsTracksAFailedLevelAndStartsAFreshGame)
{
    OpenClassic();
    // Valid only until the replay button is tapped, which destroys this panel; afterwards only the
    // node reference may be used.
    EndlessModePanel* abandoned = Classic();
    const NodeRef abandonedRef = abandoned->GetNode().Ref();
    abandoned->InternalAddScoreImmediate(120);
    StepSeconds(1.0f);
    // Set before the replay so that the tracked event must carry this level together with the
    // score: 4 and 120.
    GameLauncher::UserData().EndlessModeLevel = 4;

    abandoned->Header().OnSettingsButtonClick();
    StepSeconds(0.5f);
    Tap(*layers.Popups->Find("SettingsPanel/Card/ReplayRoot/ReplayButton"));
    StepSeconds(3.0f);

    EXPECT_EQ(Tracked("trackLevelFailed"), (std::vector<nlohmann::json>{nlohmann::json{4, 120}}));
    ASSERT_NE(Classic(), nullptr);
    EXPECT_FALSE(abandonedRef.IsAlive());
    EXPECT_EQ(GameLauncher::EndlessModeSaveData().Score, 0);
    EXPECT_EQ(Classic()->Header().CurrentScoreValue(), 0);
    EXPECT_EQ(layers.Popups->Find("SettingsPanel"), nullptr);
}

// The counterpart of replaying: leaving for the menu keeps the save with its 70 points and tracks
// no failed level, so the game can be taken up again.
TEST_F(ClassicFlowTest, HomeFromTheSettingsKeepsTheGameForLater)
{
    OpenClassic();
    Classic()->InternalAddScoreImmediate(70);
    StepSeconds(1.0f);

    Classic()->Header().OnSettingsButtonClick();
    StepSeconds(0.5f);
    Tap(*layers.Popups->Find("SettingsPanel/Card/HomeButton"));
    StepSeconds(1.0f);

    EXPECT_NE(Menu(), nullptr);
    EXPECT_EQ(Classic(), nullptr);
    EXPECT_FALSE(GameLauncher::EndlessModeSaveData().IsClear());
    EXPECT_EQ(GameLauncher::EndlessModeSaveData().Score, 70);
    EXPECT_TRUE(Tracked("trackLevelFailed").empty());
}

} // namespace
} // namespace bw
