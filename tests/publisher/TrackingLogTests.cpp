/*
 * Checks the log that receives one line of JSON for each tracking call made through Vormel. The
 * tests read the file back right after a call, so a line has to be on disk by the time the call
 * returns. TrackedLines gives the parsed lines, and TrackedText the raw ones where layout matters.
 * The time in a line depends on the local clock and on the process's TZ variable, which
 * TrackingTimeTest changes and puts back.
 */
#include "publisher/StandInTestSupport.h"
#include "publisher/Vormel.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <string>

namespace {

using bw::LogCapture;
using bw::LogLevel;
using bw::Vormel;
using Json = nlohmann::json;

class TrackingLogTest : public bw::testing::StandInTest
{
};

struct TrackingCall
{
    // Held as a function so that the table can be built first and each call made in its own round
    // of the loop.
    std::function<void()> Call;
    const char* Operation;
    // A braced list becomes a JSON array, so {4, 1200} is [4,1200]. The call without arguments
    // needs Json::array(), because {} would give null.
    Json Arguments;
};

TEST_F(TrackingLogTest, EveryTrackingCallAppendsOneLineWithItsOperationAndArguments)
{
    // trackEvent has three rows, as its name may stand alone or be followed by a number or a text.
    // The empty text of trackRewardedOffer has to stay in the array as a second argument.
    const TrackingCall calls[] = {
        {[] { Vormel::trackApplicationLoaded(); }, "trackApplicationLoaded", Json::array()},
        {[] { Vormel::trackLevelStarted(4); }, "trackLevelStarted", {4}},
        {[] { Vormel::trackLevelCompleted(4, 1200); }, "trackLevelCompleted", {4, 1200}},
        {[] { Vormel::trackLevelFailed(5, -1); }, "trackLevelFailed", {5, -1}},
        {[] { Vormel::trackLevelExtraStarted("quest_1_2"); }, "trackLevelExtraStarted", {"quest_1_2"}},
        {[] { Vormel::trackLevelExtraCompleted("quest_1_2", 30); }, "trackLevelExtraCompleted", {"quest_1_2", 30}},
        {[] { Vormel::trackLevelExtraFailed("quest_1_2", 0); }, "trackLevelExtraFailed", {"quest_1_2", 0}},
        {[] { Vormel::trackEvent("loading_gameplayLoaded"); }, "trackEvent", {"loading_gameplayLoaded"}},
        {[] { Vormel::trackEvent("quest_started", 3); }, "trackEvent", {"quest_started", 3}},
        {[] { Vormel::trackEvent("chest_x2", "stars"); }, "trackEvent", {"chest_x2", "stars"}},
        {[] { Vormel::trackScreen("MainPanel"); }, "trackScreen", {"MainPanel"}},
        {[] { Vormel::trackSoftIncome(10, 110, "quest_bag"); }, "trackSoftIncome", {10, 110, "quest_bag"}},
        {[] { Vormel::trackSoftOutcome(5, 105, "in_game_buy_booster"); }, "trackSoftOutcome",
            {5, 105, "in_game_buy_booster"}},
        {[] { Vormel::trackRewardedOffer("ad_rewarded_revive", ""); }, "trackRewardedOffer",
            {"ad_rewarded_revive", ""}},
    };
    std::size_t expectedLines = 0;
    for (const TrackingCall& call : calls)
    {
        SCOPED_TRACE(call.Arguments.dump());
        call.Call();

        const auto lines = TrackedLines();
        // Expects 1 line after the first call and 14 after the last, so a call that writes no line
        // or two fails in its own round. It has to stop the test, since back() needs a line to
        // exist.
        ASSERT_EQ(lines.size(), ++expectedLines);
        EXPECT_EQ(lines.back()["operation"], call.Operation);
        EXPECT_EQ(lines.back()["args"], call.Arguments);
    }
}

TEST_F(TrackingLogTest, ALineIsCompactJsonWithTimeOperationAndArgumentsInThatOrder)
{
    Vormel::trackLevelCompleted(3, 40);

    ASSERT_EQ(TrackedText().size(), 1u);
    // Matches the raw text because parsing would hide spaces and the order of the members. The
    // pattern has to cover the whole line; the time may be any text without quotes, as another
    // test checks its form.
    EXPECT_TRUE(std::regex_match(TrackedText().front(),
        std::regex(R"(\{"time":"[^"]+","operation":"trackLevelCompleted","args":\[3,40\]\})")))
        << TrackedText().front();
}

struct ZoneCase
{
    // A POSIX zone, whose sign is the reverse of the ISO offset: "XST-5:30" is 5:30 ahead of UTC
    // and is written +05:30.
    const char* Zone;
    const char* Expected;
};

// TZ belongs to the whole process, so it is saved before the test and put back afterwards to keep
// later tests in their own zone.
class TrackingTimeTest : public TrackingLogTest
{
protected:
    TrackingTimeTest()
    {
        // Copies the text, because a later setenv may overwrite what getenv points to.
        if (const char* zone = ::getenv("TZ"))
            m_savedZone = zone;
    }
    ~TrackingTimeTest() override
    {
        if (m_savedZone)
            ::setenv("TZ", m_savedZone->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

    // Has no value when TZ was unset, which is different from TZ being set to an empty text.
    std::optional<std::string> m_savedZone;
};

TEST_F(TrackingTimeTest, TheTimeIsTheLocalIsoTimeWithItsOffset)
{
    // 2024-03-01 10:20:30.250 UTC.
    const auto instant = std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + std::chrono::hours{10}
        + std::chrono::minutes{20} + std::chrono::seconds{30} + std::chrono::milliseconds{250};
    bw::Time::SetLocalClock([instant] { return std::chrono::system_clock::time_point(instant); });
    // 10:20:30 UTC plus 5:30 is 15:50:30. Eleven hours earlier is 23:20:30 on the day before,
    // which is 29 February because 2024 is a leap year.
    const ZoneCase zones[] = {
        {"UTC0", "2024-03-01T10:20:30.250+00:00"},
        {"XST-5:30", "2024-03-01T15:50:30.250+05:30"},
        {"YST11", "2024-02-29T23:20:30.250-11:00"},
    };
    for (const ZoneCase& zone : zones)
    {
        // setenv changes only the environment; tzset makes the C library read the zone again, so
        // both have to come before the tracking call.
        SCOPED_TRACE(zone.Zone);
        ::setenv("TZ", zone.Zone, 1);
        ::tzset();

        Vormel::trackApplicationLoaded();

        EXPECT_EQ(TrackedLines().back()["time"], zone.Expected);
    }
}

TEST_F(TrackingLogTest, LinesOfEarlierLaunchesAreKept)
{
    Vormel::trackLevelStarted(1);
    StartStandIn();
    Vormel::trackLevelStarted(2);

    const auto lines = TrackedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["args"], Json({1}));
    EXPECT_EQ(lines[1]["args"], Json({2}));
}

TEST_F(TrackingLogTest, TextThatIsNotUtf8StillGivesAWholeReadableLine)
{
    // The bytes 0xff and 0xfe never occur in UTF-8, and nlohmann::json's dump throws on such text
    // by default. The arguments are not compared; what counts is that the line parses and that the
    // next call gets a line of its own.
    Vormel::trackScreen("Main\xff\xfePanel");
    Vormel::trackLevelStarted(2);

    const auto lines = TrackedLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["operation"], "trackScreen");
    EXPECT_EQ(lines[1]["operation"], "trackLevelStarted");
}

TEST_F(TrackingLogTest, AFailingWriteLogsOneErrorAndTrackingResumesWhenTheFileCanBeWrittenAgain)
{
    // The folder does not exist yet, so the log file in it cannot be opened.
    const std::filesystem::path missing = m_folder.Path() / "not-yet";
    bw::VormelStandIn::Settings settings;
    settings.DataDirectory = missing;
    bw::VormelStandIn::Configure(settings);
    LogCapture log;

    for (int level = 1; level <= 3; ++level)
        Vormel::trackLevelStarted(level);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "analytics.jsonl"));

    std::filesystem::create_directory(missing);
    Vormel::trackLevelStarted(4);
    EXPECT_TRUE(std::filesystem::exists(missing / bw::TrackingLog::FILE_NAME));
    std::filesystem::remove_all(missing);
    Vormel::trackLevelStarted(5);

    // One error for levels 1 to 3, none for level 4 and one for level 5.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u) << "a new failure after a success is reported again";
}

} // namespace
