#include "publisher/StandInTestSupport.h"
#include "publisher/Vormel.h"
#include "publisher/VormelApp.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using bw::LogCapture;
using bw::LogLevel;
using bw::Vormel;
using bw::VormelApp;
using bw::VormelStandIn;

// Steps of a power of two add up exactly, so a check just before the delay is never rounded past it.
constexpr double SHORT_STEP = 0.125;

class VormelTest : public bw::testing::StandInTest
{
};

TEST_F(VormelTest, ReportsItselfInitialisedOnlyOnceTheConfiguredDelayHasPassedSinceInit)
{
    for (const double delay : {0.25, 0.5, 2.0})
    {
        SCOPED_TRACE(delay);
        StartStandIn(std::nullopt, delay);
        // Longer than the longest delay, so a delay counted from the launch instead of from init
        // would be over by now.
        m_app.Clock().Advance(10.0);
        EXPECT_FALSE(Vormel::isInitialized()) << "never started";

        VormelApp::init();
        // For a delay of 0.25 this stops at 0.125; the next step lands exactly on 0.25, which
        // already has to count as passed.
        m_app.Clock().Advance(delay - SHORT_STEP);
        EXPECT_FALSE(Vormel::isInitialized());
        m_app.Clock().Advance(SHORT_STEP);
        EXPECT_TRUE(Vormel::isInitialized());
    }
}

TEST_F(VormelTest, WithoutADelayItIsInitialisedAtOnce)
{
    // The clock is not advanced here, so init alone has to be enough.
    StartStandIn(std::nullopt, 0.0);
    VormelApp::init();
    EXPECT_TRUE(Vormel::isInitialized());
}

TEST_F(VormelTest, ASecondInitIsIgnoredAndDoesNotRestartTheDelay)
{
    LogCapture log;
    VormelApp::init();
    // Stops one step before the end. Had the second init restarted the delay, only 0.125 seconds
    // of it would have passed at the check.
    m_app.Clock().Advance(VormelStandIn::DEFAULT_INITIALIZATION_SECONDS - SHORT_STEP);

    VormelApp::init();
    m_app.Clock().Advance(SHORT_STEP);

    EXPECT_TRUE(Vormel::isInitialized());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Vormel.init was called again"));
}

TEST_F(VormelTest, TheRemoteRecordHasItsDefaultsUntilInitAndTheFileValuesFromThen)
{
    StartStandIn(m_folder.Write("remote.json", R"({"reviveTimer": 9, "remoteLocalizationEnabled": 1})"));
    // Kept as a reference on purpose: init has to change this same record, not put another in its
    // place, because callers may hold on to it.
    const bw::VormelGameConfig& record = Vormel::gameConfig();
    EXPECT_EQ(record.reviveTimer, 6);

    VormelApp::init();

    EXPECT_EQ(record.reviveTimer, 9) << "a reference kept from before init sees the remote values";
    EXPECT_EQ(Vormel::gameConfig().remoteLocalizationEnabled, 1);
    // The file does not name this key, so its default stays after init.
    EXPECT_EQ(Vormel::gameConfig().losesCountToUnlockMenu, 3);
}

TEST_F(VormelTest, TheBuildsApplicationKeyIsAcceptedAndAMalformedKeyIsReported)
{
    {
        // The block ends this capture before the malformed keys are tried.
        LogCapture log;
        VormelApp::init();
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }
    // Too short or too long in the first three; the others have seven characters, of which one is
    // a capital, a space or a digit.
    for (const char* key : {"", "blkwis", "blkwise1", "Blkwise", "blk wis", "blkw1se"})
    {
        SCOPED_TRACE(key);
        StartStandIn();
        LogCapture log;
        bw::VormelConfig config;
        config.appKey = key;

        Vormel::init(config);

        EXPECT_TRUE(log.Contains(LogLevel::Error, "is not seven lowercase letters"));
        m_app.Clock().Advance(VormelStandIn::DEFAULT_INITIALIZATION_SECONDS);
        EXPECT_TRUE(Vormel::isInitialized()) << "the game goes on";
    }
}

TEST_F(VormelTest, NoAdvertIsEverAvailableAndInterstitialsNeverCallBack)
{
    VormelApp::init();
    // Lets time pass after init, so that adverts are not missing merely because the start is
    // unfinished.
    m_app.Step(60);
    int closed = 0;
    for (const char* place : {VormelApp::INT_ENTER_CLASSIC, VormelApp::INT_HOME_CLICK, VormelApp::INT_REPLAY_CLICK,
             VormelApp::INT_CONTINUE_CLASSIC, VormelApp::INT_CONTINUE_QUEST})
        EXPECT_FALSE(Vormel::showInterstitial(place, [&] { ++closed; }, 0)) << place;
    // Gives a callback that was queued instead of called at once the chance to arrive before the
    // count is checked.
    m_app.Step(2);

    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(Vormel::isRewardedAvailable(VormelApp::REW_REVIVE));
    // No value at all, which is neither yes nor no.
    EXPECT_FALSE(Vormel::isGdprApplicable().has_value());
}

TEST_F(VormelTest, ARewardedAdvertAnswersNotEarnedThroughTheMainThreadQueue)
{
    std::vector<bool> answers;
    // The callback keeps a reference to answers, which therefore has to live until the queue has
    // run.
    Vormel::showRewarded(VormelApp::REW_REVIVE, [&](bool earned) { answers.push_back(earned); });
    EXPECT_TRUE(answers.empty()) << "the answer must not arrive inside the call";

    m_app.Step();

    EXPECT_EQ(answers, std::vector<bool>{false});
    // A second step shows that the answer left the queue and is not given again.
    m_app.Step();
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(VormelTest, RemoteTextsComeFromTheRemoteFile)
{
    StartStandIn(m_folder.Write("remote.json", R"({"localizedMessages": {"button_play": "Play!"}})"));
    VormelApp::init();
    LogCapture log;

    EXPECT_TRUE(Vormel::hasLocalizedMessage("button_play"));
    EXPECT_EQ(Vormel::getLocalizedString("button_play"), "Play!");
    EXPECT_FALSE(Vormel::hasLocalizedMessage("button_quit"));
    // An unknown key gives an empty text and a warning, so a caller that has a fallback asks
    // hasLocalizedMessage first.
    EXPECT_EQ(Vormel::getLocalizedString("button_quit"), "");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "button_quit"));
}

struct RemoteFileChoice
{
    std::optional<std::string> CommandLine;
    // Null leaves the variable unset, while "" sets it to an empty text; both have to end in no
    // file.
    const char* Environment;
    std::optional<std::string> Expected;
};

TEST(VormelRemoteConfigFile, TheCommandLineWinsOverTheEnvironment)
{
    const RemoteFileChoice cases[] = {
        {"cli.json", "env.json", "cli.json"},
        {std::nullopt, "env.json", "env.json"},
        {std::nullopt, "", std::nullopt},
        {std::nullopt, nullptr, std::nullopt},
    };
    for (const RemoteFileChoice& choice : cases)
    {
        SCOPED_TRACE(choice.Environment != nullptr ? choice.Environment : "<unset>");
        // The last argument of setenv makes it replace the value left by the row before; a null
        // row has to remove that value instead.
        if (choice.Environment != nullptr)
            ::setenv(VormelStandIn::REMOTE_CONFIG_VARIABLE, choice.Environment, 1);
        else
            ::unsetenv(VormelStandIn::REMOTE_CONFIG_VARIABLE);

        const auto chosen = VormelStandIn::RemoteConfigFileFrom(choice.CommandLine);

        // Stops the test on a mismatch, so that Expected is read below only when it has a value.
        ASSERT_EQ(chosen.has_value(), choice.Expected.has_value());
        if (chosen)
        {
            EXPECT_EQ(chosen->string(), *choice.Expected);
        }
    }
    ::unsetenv(VormelStandIn::REMOTE_CONFIG_VARIABLE);
}

} // namespace
