#include "publisher/StandInTestSupport.h"
#include "services/Analytics.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace {

using bw::Analytics;
using Json = nlohmann::json;

class AnalyticsTest : public bw::testing::StandInTest
{
};

struct Event
{
    // Run in its own round of the loop, so the line it adds can be told from earlier ones.
    std::function<void()> Track;
    const char* Operation;
    // The arguments in the order in which the operation receives them; a braced list becomes a
    // JSON array.
    Json Arguments;
};

TEST_F(AnalyticsTest, EveryEventReachesItsTrackingOperationWithItsNameTagAndParameters)
{
    // Quest and picture levels share the "Extra" operations and differ only in the tag: quest 12,
    // level 4 gives "quest_12_4". When the pseudo tetris mode finishes, the first flag picks the
    // tag and the second the operation, so (true, false, 20) is a failed
    // "pseudo_tetris_first_time" with 20. A rewarded offer takes one argument here but is logged
    // with an empty second one.
    const Event events[] = {
        {[] { Analytics::TrackClassicLevelStarted(7); }, "trackLevelStarted", {7}},
        {[] { Analytics::TrackClassicLevelCompleted(7, 1500); }, "trackLevelCompleted", {7, 1500}},
        {[] { Analytics::TrackClassicLevelFailed(7, 300); }, "trackLevelFailed", {7, 300}},
        {[] { Analytics::TrackQuestLevelStarted(3, 0); }, "trackLevelExtraStarted", {"quest_3_0"}},
        {[] { Analytics::TrackQuestLevelCompleted(3, 1, 90); }, "trackLevelExtraCompleted", {"quest_3_1", 90}},
        {[] { Analytics::TrackQuestLevelFailed(12, 4, 350); }, "trackLevelExtraFailed", {"quest_12_4", 350}},
        {[] { Analytics::TrackDailyPictureLevelStarted("cat", 2); }, "trackLevelExtraStarted",
            {"dailyPicture_cat_2"}},
        {[] { Analytics::TrackDailyPictureLevelCompleted("cat", 2, 80); }, "trackLevelExtraCompleted",
            {"dailyPicture_cat_2", 80}},
        {[] { Analytics::TrackDailyPictureLevelFailed("cat", 3, 10); }, "trackLevelExtraFailed",
            {"dailyPicture_cat_3", 10}},
        {[] { Analytics::TrackPseudoTetrisModeStarted(true); }, "trackLevelExtraStarted",
            {"pseudo_tetris_first_time"}},
        {[] { Analytics::TrackPseudoTetrisModeStarted(false); }, "trackLevelExtraStarted", {"pseudo_tetris_default"}},
        {[] { Analytics::TrackPseudoTetrisModeFinished(false, true, 90); }, "trackLevelExtraCompleted",
            {"pseudo_tetris_default", 90}},
        {[] { Analytics::TrackPseudoTetrisModeFinished(true, false, 20); }, "trackLevelExtraFailed",
            {"pseudo_tetris_first_time", 20}},
        {[] { Analytics::TrackRewardedOffer("ad_rewarded_revive"); }, "trackRewardedOffer",
            {"ad_rewarded_revive", ""}},
        {[] { Analytics::TrackSoftIncome(25, 125, Analytics::SoftIncomePlaces::STARS_CHEST); }, "trackSoftIncome",
            {25, 125, "stars_chest"}},
        {[] { Analytics::TrackSoftOutcome(50, 75, Analytics::SoftOutcomePlaces::IN_GAME_BUY_BOOSTER); },
            "trackSoftOutcome", {50, 75, "in_game_buy_booster"}},
        {[] { Analytics::TrackQuestStarted(5); }, "trackEvent", {"quest_started", 5}},
        {[] { Analytics::TrackQuestFinished(5); }, "trackEvent", {"quest_finished", 5}},
        {[] { Analytics::TrackCollectItemsEventStarted(8); }, "trackEvent", {"event_started", 8}},
        {[] { Analytics::TrackCollectItemsEventFinished(8); }, "trackEvent", {"event_finished", 8}},
        {[] { Analytics::TrackDailyPictureStarted("cat"); }, "trackEvent", {"daily_started", "cat"}},
        {[] { Analytics::TrackDailyPictureCompleted("cat"); }, "trackEvent", {"daily_finished", "cat"}},
        {[] { Analytics::TrackChestRewardMultiplied("quest_chest"); }, "trackEvent", {"chest_x2", "quest_chest"}},
        {[] { Analytics::TrackNakamaToken("u-17"); }, "trackEvent", {"nakama_token", "u-17"}},
        {[] { Analytics::TrackPanelShow("SettingsPanel"); }, "trackScreen", {"SettingsPanel"}},
    };
    for (const Event& event : events)
    {
        SCOPED_TRACE(event.Arguments.dump());
        // Counted anew in each round, so the check is about this one event whatever the file held
        // before.
        const std::size_t before = TrackedLines().size();

        event.Track();

        const auto lines = TrackedLines();
        // Fails when an event is lost or sent twice, and keeps back() from being called on an
        // empty list.
        ASSERT_EQ(lines.size(), before + 1);
        EXPECT_EQ(lines.back()["operation"], event.Operation);
        EXPECT_EQ(lines.back()["args"], event.Arguments);
    }
}

struct ServerEvent
{
    std::function<void()> Track;
    const char* Name;
    // Compared as text, so spacing and the order of the keys count too.
    const char* Payload;
};

// The payload is JSON inside a JSON string: the log line holds the event name and one text, which
// has to be parsed again to reach its keys.
TEST_F(AnalyticsTest, ServerEventsSendACompactPayloadOfStringsWithTheErrorOnlyWhenThereIsOne)
{
    // Most events come in pairs, without and with an error: an empty error leaves the key out
    // instead of sending "error":"". The flag is sent as the text "True" or "False" with a
    // capital, not as a JSON boolean. "type" and "id" stand before "create", so the keys must not
    // be sorted, as a plain nlohmann::json object would do. The last row has quotes in the id,
    // which have to be escaped inside the payload.
    const ServerEvent events[] = {
        {[] { Analytics::TrackAuthorize("google", "g-1", true, ""); }, "tdl_auth_platform",
            R"({"type":"google","id":"g-1","create":"True"})"},
        {[] { Analytics::TrackAuthorize("google", "g-1", false, "timeout"); }, "tdl_auth_platform",
            R"({"type":"google","id":"g-1","create":"False","error":"timeout"})"},
        {[] { Analytics::TrackSelectProgress("local", "u-17", ""); }, "tdl_select_progress",
            R"({"result":"local","tdl_id":"u-17"})"},
        {[] { Analytics::TrackSelectProgress("server", "u-17", "conflict"); }, "tdl_select_progress",
            R"({"result":"server","tdl_id":"u-17","error":"conflict"})"},
        {[] { Analytics::TrackReadStorage("u-17", ""); }, "tdl_read_storage", R"({"tdl_id":"u-17"})"},
        {[] { Analytics::TrackReadStorage("u-17", "not found"); }, "tdl_read_storage",
            R"({"tdl_id":"u-17","error":"not found"})"},
        {[] { Analytics::TrackWriteStorage("u-17", ""); }, "tdl_write_storage", R"({"tdl_id":"u-17"})"},
        {[] { Analytics::TrackWriteStorage("u-17", "denied"); }, "tdl_write_storage",
            R"({"tdl_id":"u-17","error":"denied"})"},
        {[] { Analytics::TrackLinkPlatform("apple", "a-2", "u-17", ""); }, "tdl_link_platform",
            R"({"type":"apple","id":"a-2","tdl_id":"u-17"})"},
        {[] { Analytics::TrackLinkPlatform("apple", "a-2", "u-17", "taken"); }, "tdl_link_platform",
            R"({"type":"apple","id":"a-2","tdl_id":"u-17","error":"taken"})"},
        {[] { Analytics::TrackReadStorage("say \"hi\"", ""); }, "tdl_read_storage", R"({"tdl_id":"say \"hi\""})"},
    };
    for (const ServerEvent& event : events)
    {
        SCOPED_TRACE(event.Payload);

        event.Track();

        // Copies the line, because the list it comes from is gone at the end of this statement.
        const Json line = TrackedLines().back();
        EXPECT_EQ(line["operation"], "trackEvent");
        // Exactly the name and the payload: the error travels inside the payload, not as a third
        // argument.
        ASSERT_EQ(line["args"].size(), 2u);
        EXPECT_EQ(line["args"][0], event.Name);
        // get<std::string> undoes the escaping of the log line, but not that of the payload. The
        // id with quotes therefore still reads \"hi\" here, as the payload itself needs.
        EXPECT_EQ(line["args"][1].get<std::string>(), event.Payload);
    }
}

// Repeated views are not merged: opening the same panel again is a new event, even straight after
// the first.
TEST_F(AnalyticsTest, APanelShownTwiceIsReportedTwice)
{
    Analytics::TrackPanelShow("MainPanel");
    Analytics::TrackPanelShow("MainPanel");

    const auto lines = TrackedLines();
    ASSERT_EQ(lines.size(), 2u);
    // Both lines have to carry the same panel name; their times are not compared.
    EXPECT_EQ(lines[0]["args"], lines[1]["args"]);
}

TEST(AnalyticsTags, LevelTagsAreBuiltFromTheirParts)
{
    EXPECT_EQ(Analytics::GetQuestLevelTag(3, 0), "quest_3_0");
    // Numbers are written without padding or grouping, so 1234 stays "1234".
    EXPECT_EQ(Analytics::GetQuestLevelTag(1234, 10), "quest_1234_10");
    // The picture's name goes in unchanged, even with an underscore of its own. Splitting a tag at
    // each underscore would therefore not give its parts back: this one would fall into four
    // pieces instead of three.
    EXPECT_EQ(Analytics::GetDailyPictureLevelTag("spring_cat", 4), "dailyPicture_spring_cat_4");
}

} // namespace
