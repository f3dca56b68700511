/*
 * Drives the classic game's header by raising the panel's events by hand and reading back the
 * labels, images and effects under its node. The fixture keeps a save record next to the panel:
 * Gain and Combo first update that record and then invoke the matching event, as a running game
 * would. Start must come before them, since Initialize is what subscribes the header. From there
 * the tests step time to watch the score count up, the record celebration come and go and the
 * combo glow change.
 */
#include "modes/ClassicTestSupport.h"

#include "app/UIManager.h"
#include "board/FieldMatrix.h"
#include "engine/AnimationPlayer.h"
#include "engine/Button.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "generation/IGenerationFlow.h"
#include "modes/classic/ComboColorsConfig.h"
#include "modes/classic/EndlessModePanel.h"
#include "modes/classic/EndlessModePanelHeader.h"
#include "services/ConfigJson.h"
#include "services/SettingsPanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bw {
namespace {

constexpr Color RED = Color::Hex(0xFF0000);
constexpr Color GREEN = Color::Hex(0x00FF00);
constexpr Color BLUE = Color::Hex(0x0000FF);

// The header over a classic panel that is never shown: the test raises the panel's events itself.
class HeaderTest : public testing::ClassicScreenTest
{
public:
    HeaderTest()
    {
        // Three pure colours in a known order let the tests tell which list entry a combo picked.
        Config->comboColorsConfig.colors = {RED, GREEN, BLUE};
        Node& panelNode = m_app.Root().CreateChild("Panel");
        panel = &panelNode.AddComponent<EndlessModePanel>(EndlessModePanel::Parts{});
        header = &EndlessModePanelHeader::Build(panelNode);
    }

    // Takes two best scores because they serve different ends: bestScoreOnStart is the mark whose
    // passing is celebrated, while bestScore is what the label shows. Both are set before
    // Initialize reads them.
    void Start(int score, int bestScoreOnStart, int bestScore)
    {
        record.Score = score;
        record.BestScoreOnStart = bestScoreOnStart;
        GameLauncher::UserData().BestEndlessModeScore = bestScore;
        header->Initialize(*panel, record);
    }
    // The event carries just the gain, not the new total, so the header has to add it to its own
    // target.
    void Gain(int points)
    {
        record.Score += points;
        panel->EventScoreDeltaAdded.Invoke(points);
    }
    void Combo(int comboNumber)
    {
        record.CurrentComboNumber = comboNumber;
        panel->EventRefreshComboView.Invoke(record);
    }

    // Throws on a wrong path, so a renamed node fails with its name instead of a null dereference.
    Node& Part(const std::string& path) const
    {
        Node* part = header->GetNode().Find(path);
        if (part == nullptr)
            throw std::runtime_error("No part " + path);
        return *part;
    }
    std::string Shown(const std::string& label) const { return Part(label).GetComponent<Text>()->Value; }
    int ShownScore() const { return std::stoi(Shown("CurrentScore")); }
    // Counts the effects alive right now and falls back to 0 when they expire, whereas
    // RecordSounds counts every play so far.
    std::size_t Celebrations() const { return Part("NewRecordEffectRoot").ChildCount(); }
    long RecordSounds() const { return std::count(feedback.Events.begin(), feedback.Events.end(), "sound new_record"); }
    bool OutlinePlaying() const
    {
        Node& outline = Part("ComboGlow/Outline");
        return outline.ActiveSelf() && outline.GetComponent<AnimationPlayer>()->IsPlaying();
    }
    Color GlowColor(const std::string& path) const { return Part(path).GetComponent<Image>()->Tint; }

    EndlessModePanel* panel = nullptr;
    EndlessModePanelHeader* header = nullptr;
    SaveData record{GameLauncher::ENDLESS_MODE_SAVE_KEY};
};

// DeInitialize has to drop both the best score subscription and the panel's events: a new best, a
// gain and a combo afterwards must leave the header untouched.
TEST_F(HeaderTest, InitializeShowsTheRecordsScoreAndFollowsTheBestScoreUntilDeInitialize)
{
    Start(120, 300, 300);
    EXPECT_EQ(Shown("CurrentScore"), "120");
    EXPECT_EQ(Shown("BestScore"), "300");
    GameLauncher::UserData().BestEndlessModeScore = 450;
    EXPECT_EQ(Shown("BestScore"), "450");

    header->DeInitialize();
    GameLauncher::UserData().BestEndlessModeScore = 999;
    Gain(10);
    Combo(3);
    m_app.Step(60);
    EXPECT_EQ(Shown("BestScore"), "450") << "no subscription outlives DeInitialize";
    EXPECT_EQ(Shown("CurrentScore"), "120");
    EXPECT_FALSE(Part("ComboGlow").ActiveSelf());
}

TEST_F(HeaderTest, TheCounterRunsUpToTheGainOverTheUpdateTime)
{
    Start(0, 0, 0);
    Gain(30);
    std::vector<int> shown;
    for (int frame = 0; frame < 40; ++frame)
    {
        // Read before the step, so shown[n] is the value after n steps and shown[0] the one right
        // after the gain.
        shown.push_back(ShownScore());
        m_app.Step();
    }
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_GT(shown[10], 0);
    EXPECT_LT(shown[10], 30) << "part way after a third of the time";
    EXPECT_LT(shown[27], 30);
    EXPECT_EQ(ShownScore(), 30);
    EXPECT_EQ(header->CurrentScoreValue(), 30);
}

// The second gain arrives while the counter is between 0 and 10. The target becomes 10 + 10 = 20
// at once, but the count goes on from the shown value and takes a full duration again, so 27 steps
// later it is still short of 20.
TEST_F(HeaderTest, ASecondGainRestartsTheCountFromTheShownValueToTheSum)
{
    Start(0, 0, 0);
    Gain(10);
    StepSeconds(0.2f);
    const int shownAtSecondGain = ShownScore();
    ASSERT_GT(shownAtSecondGain, 0);
    ASSERT_LT(shownAtSecondGain, 10);

    Gain(10);
    EXPECT_EQ(header->TargetScoreValue(), 20);
    std::vector<int> shown = {ShownScore()};
    for (int frame = 0; frame < 27; ++frame)
    {
        m_app.Step();
        shown.push_back(ShownScore());
    }
    EXPECT_GE(shown.front(), shownAtSecondGain) << "the counter never jumps back";
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    EXPECT_LT(shown.back(), 20) << "the second count takes its full time";
    StepSeconds(0.1f);
    EXPECT_EQ(ShownScore(), 20);
}

struct CelebrationCase
{
    const char* Name;
    int Score;
    int BestScoreOnStart;
    std::vector<int> Gains;
    // Celebrations seen after each gain's count-up.
    std::vector<std::size_t> Expected;
};

// HeaderTest already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class CelebrationTest : public HeaderTest, public ::testing::WithParamInterface<CelebrationCase>
{
};

TEST_P(CelebrationTest, TheRecordIsCelebratedOnceWhenTheCounterReachesTheStartingBest)
{
    const CelebrationCase& c = GetParam();
    Start(c.Score, c.BestScoreOnStart, std::max(c.Score, c.BestScoreOnStart));
    std::vector<std::size_t> seen;
    for (const int gain : c.Gains)
    {
        Gain(gain);
        // Longer than one count-up, so the counter has reached its target before the celebrations
        // are counted.
        StepSeconds(0.6f);
        seen.push_back(Celebrations());
    }
    EXPECT_EQ(seen, c.Expected);
    // The effects of at most three gains are counted within two seconds, before any expires, so
    // the last expected number is also the total of sounds.
    EXPECT_EQ(static_cast<std::size_t>(RecordSounds()), c.Expected.back());
}

// In the first game 300 stays below 400, 450 passes it and 550 adds nothing. 390 + 10 = 400 shows
// that equalling the best is enough. A game resumed at 500 is already past its mark of 400, and a
// starting best of 0 is never celebrated.
INSTANTIATE_TEST_SUITE_P(Games, CelebrationTest,
    ::testing::Values(CelebrationCase{"NewGamePassesTheBest", 0, 400, {300, 150, 100}, {0, 1, 1}},
        CelebrationCase{"ReachingTheBestExactlyCounts", 390, 400, {10}, {1}},
        CelebrationCase{"ResumedGameAlreadyPastItsBest", 500, 400, {100, 100}, {0, 0}},
        CelebrationCase{"FirstGameEver", 0, 0, {50, 50}, {0, 0}}),
    [](const ::testing::TestParamInfo<CelebrationCase>& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(HeaderTest, TheCelebrationDoesNotFireWhileTheCountIsStillBelowTheBestAndGoesAfterFiveSeconds)
{
    Start(0, 100, 100);
    Gain(150);
    m_app.Step(10);
    EXPECT_EQ(Celebrations(), 0u) << "not before the counter shows the record";
    StepSeconds(0.5f);
    ASSERT_EQ(Celebrations(), 1u);
    StepSeconds(EndlessModePanelHeader::RECORD_EFFECT_LIFETIME);
    EXPECT_EQ(Celebrations(), 0u);
}

TEST_F(HeaderTest, TheComboGlowTakesTheColourOfTheComboRoundTheListAndKeepsEachImagesAlpha)
{
    Start(0, 0, 0);
    // Taken before the first combo, as the glow must keep this alpha while its colour changes.
    const float lightAlpha = GlowColor("ComboGlow").a;
    struct Case
    {
        int Combo;
        Color Expected;
    };
    // The list index is (combo - 1) modulo 3: combo 2 takes entry 1, green, and combo 4 wraps
    // round to entry 0, red.
    for (const Case c : {Case{2, GREEN}, Case{3, BLUE}, Case{4, RED}, Case{5, GREEN}})
    {
        Combo(c.Combo);
        EXPECT_TRUE(Part("ComboGlow").ActiveSelf()) << c.Combo;
        EXPECT_EQ(GlowColor("ComboGlow"), c.Expected.WithAlpha(lightAlpha)) << c.Combo;
        EXPECT_EQ(GlowColor("ComboGlow/Outline"), c.Expected) << c.Combo;
    }
}

TEST_F(HeaderTest, TheOutlinePlaysOnlyForAChangeOfARunningCombo)
{
    Start(0, 0, 0);
    // Initializing again with a combo in the record imitates a resumed game, where the glow is
    // wanted but the pulse is not.
    record.CurrentComboNumber = 3;
    header->Initialize(*panel, record);
    EXPECT_TRUE(Part("ComboGlow").ActiveSelf()) << "a resumed combo shows at once";
    EXPECT_FALSE(OutlinePlaying()) << "but the first value after Initialize is not animated";

    Combo(4);
    EXPECT_TRUE(OutlinePlaying());
    StepSeconds(1.0f);
    EXPECT_FALSE(Part("ComboGlow/Outline").ActiveSelf()) << "the pulse hides the outline when it ends";

    Combo(4);
    EXPECT_FALSE(OutlinePlaying()) << "the same combo again changes nothing";
    // Both 0 and 1 count as no running combo, so the glow goes out without a pulse.
    for (const int ended : {0, 1})
    {
        Combo(ended);
        EXPECT_FALSE(Part("ComboGlow").ActiveSelf()) << ended;
        EXPECT_FALSE(OutlinePlaying()) << ended;
    }
}

TEST_F(HeaderTest, TheSettingsButtonOpensTheSettingsWithReplayAndHomeWhileInteractable)
{
    Start(0, 0, 0);
    // The same point is clicked twice, so the only difference between the two attempts is the
    // interactable flag.
    const Vec2 gear = Middle(Part("SettingsButton"));
    header->SetInteractable(false);
    m_app.Click(gear);
    m_app.Step(5);
    EXPECT_EQ(layers.Popups->Find("SettingsPanel"), nullptr);

    header->SetInteractable(true);
    m_app.Click(gear);
    m_app.Step(5);
    Node* settings = layers.Popups->Find("SettingsPanel");
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->Find("Card/ReplayRoot")->ActiveSelf());
    EXPECT_TRUE(settings->Find("Card/HomeButton")->ActiveSelf());
}

// An empty list and a missing key are both errors on reading. A config built in code can still be
// empty, and then ForCombo answers with no value.
TEST(ComboColorsConfigTest, AListWithoutColoursIsRefusedWhenRead)
{
    EXPECT_THROW(ReadValue<ComboColorsConfig>(nlohmann::json::parse(R"({"colors": []})")), JsonReadError);
    EXPECT_THROW(ReadValue<ComboColorsConfig>(nlohmann::json::parse("{}")), JsonReadError);
    EXPECT_FALSE(ComboColorsConfig{}.ForCombo(2).has_value()) << "and an empty one tints nothing";
}

} // namespace
} // namespace bw
