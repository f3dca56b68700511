/*
 * Turns game events into calls on the publisher SDK, without keeping any state. Classic levels are
 * reported by number, while quest, daily picture and pseudo tetris levels go through the "extra"
 * level calls under a text tag. Simple events carry a single value. Server events build an ordered
 * JSON object and pass through TrackServerEvent, which adds the error and serialises it.
 */
#include "services/Analytics.h"

#include "publisher/Vormel.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>

namespace bw {

namespace {

using Payload = nlohmann::ordered_json;

// Started and finished events share these tags, so both calls for one game need the same firstTime
// value to be matched up.
constexpr const char* PSEUDO_TETRIS_FIRST_TIME_TAG = "pseudo_tetris_first_time";
constexpr const char* PSEUDO_TETRIS_DEFAULT_TAG = "pseudo_tetris_default";
constexpr const char* ERROR_MEMBER = "error";
constexpr const char* USER_ID_MEMBER = "tdl_id";

const char* PseudoTetrisTag(bool firstTime)
{
    return firstTime ? PSEUDO_TETRIS_FIRST_TIME_TAG : PSEUDO_TETRIS_DEFAULT_TAG;
}

// Gives capitalised text, so the payload holds the string "True" and not the JSON literal true.
const char* BooleanText(bool value)
{
    return value ? "True" : "False";
}

// Sends the members in the order they were added, then "error" when there is one.
void TrackServerEvent(std::string_view name, Payload payload, std::string_view error)
{
    // The payload type keeps insertion order, so adding the error here puts it last. An empty
    // error leaves the member out altogether.
    if (!error.empty())
        payload[ERROR_MEMBER] = error;
    // An indent of -1 gives a single line, and non-ASCII text is kept as it is. With the replace
    // handler, invalid UTF-8 in an id or error message becomes the replacement character; the
    // default handler would throw out of the tracking call.
    Vormel::trackEvent(name, payload.dump(-1, ' ', false, Payload::error_handler_t::replace));
}

} // namespace

void Analytics::TrackClassicLevelStarted(int level)
{
    Vormel::trackLevelStarted(level);
}

void Analytics::TrackClassicLevelCompleted(int level, int score)
{
    Vormel::trackLevelCompleted(level, score);
}

void Analytics::TrackClassicLevelFailed(int level, int score)
{
    Vormel::trackLevelFailed(level, score);
}

// The tag from GetQuestLevelTag is the same for started, completed and failed, which ties the
// three events of one level together.
void Analytics::TrackQuestLevelStarted(int questID, int levelIndex)
{
    Vormel::trackLevelExtraStarted(GetQuestLevelTag(questID, levelIndex));
}

void Analytics::TrackQuestLevelCompleted(int questID, int levelIndex, int score)
{
    Vormel::trackLevelExtraCompleted(GetQuestLevelTag(questID, levelIndex), score);
}

void Analytics::TrackQuestLevelFailed(int questID, int levelIndex, int score)
{
    Vormel::trackLevelExtraFailed(GetQuestLevelTag(questID, levelIndex), score);
}

// Works like the quest events, but the picture is identified by text instead of a number.
void Analytics::TrackDailyPictureLevelStarted(std::string_view dailyPictureID, int levelIndex)
{
    Vormel::trackLevelExtraStarted(GetDailyPictureLevelTag(dailyPictureID, levelIndex));
}

void Analytics::TrackDailyPictureLevelCompleted(std::string_view dailyPictureID, int levelIndex, int score)
{
    Vormel::trackLevelExtraCompleted(GetDailyPictureLevelTag(dailyPictureID, levelIndex), score);
}

void Analytics::TrackDailyPictureLevelFailed(std::string_view dailyPictureID, int levelIndex, int score)
{
    Vormel::trackLevelExtraFailed(GetDailyPictureLevelTag(dailyPictureID, levelIndex), score);
}

void Analytics::TrackPseudoTetrisModeStarted(bool firstTime)
{
    Vormel::trackLevelExtraStarted(PseudoTetrisTag(firstTime));
}

// Win and loss are separate SDK calls under the same tag, and the score is sent with both.
void Analytics::TrackPseudoTetrisModeFinished(bool firstTime, bool isWin, int score)
{
    if (isWin)
        Vormel::trackLevelExtraCompleted(PseudoTetrisTag(firstTime), score);
    else
        Vormel::trackLevelExtraFailed(PseudoTetrisTag(firstTime), score);
}

void Analytics::TrackRewardedOffer(std::string_view place)
{
    Vormel::trackRewardedOffer(place, "");
}

// Both numbers are forwarded unchanged; the total is not worked out here, so the caller has to
// supply it.
void Analytics::TrackSoftIncome(int amount, int total, std::string_view place)
{
    Vormel::trackSoftIncome(amount, total, place);
}

void Analytics::TrackSoftOutcome(int amount, int total, std::string_view place)
{
    Vormel::trackSoftOutcome(amount, total, place);
}

void Analytics::TrackQuestStarted(int questID)
{
    Vormel::trackEvent("quest_started", questID);
}

void Analytics::TrackQuestFinished(int questID)
{
    Vormel::trackEvent("quest_finished", questID);
}

// The SDK event is named just "event_started", without mentioning item collection; reports that
// read it depend on that exact text.
void Analytics::TrackCollectItemsEventStarted(int eventID)
{
    Vormel::trackEvent("event_started", eventID);
}

void Analytics::TrackCollectItemsEventFinished(int eventID)
{
    Vormel::trackEvent("event_finished", eventID);
}

void Analytics::TrackDailyPictureStarted(std::string_view pictureID)
{
    Vormel::trackEvent("daily_started", pictureID);
}

// The method says completed, but the event sent is "daily_finished".
void Analytics::TrackDailyPictureCompleted(std::string_view pictureID)
{
    Vormel::trackEvent("daily_finished", pictureID);
}

void Analytics::TrackChestRewardMultiplied(std::string_view chestSource)
{
    Vormel::trackEvent("chest_x2", chestSource);
}

void Analytics::TrackNakamaToken(std::string_view userId)
{
    Vormel::trackEvent("nakama_token", userId);
}

// With type "a", id "b", create true and no error the payload is
// {"type":"a","id":"b","create":"True"}. The members appear in the order of the assignments below.
void Analytics::TrackAuthorize(std::string_view type, std::string_view id, bool create, std::string_view error)
{
    // Starts as JSON null and becomes an object with the first member assigned.
    Payload payload;
    payload["type"] = type;
    payload["id"] = id;
    payload["create"] = BooleanText(create);
    TrackServerEvent("tdl_auth_platform", std::move(payload), error);
}

void Analytics::TrackSelectProgress(std::string_view result, std::string_view userId, std::string_view error)
{
    Payload payload;
    payload["result"] = result;
    payload[USER_ID_MEMBER] = userId;
    TrackServerEvent("tdl_select_progress", std::move(payload), error);
}

// The user id is the only member on success; an error adds the second.
void Analytics::TrackReadStorage(std::string_view userId, std::string_view error)
{
    Payload payload;
    payload[USER_ID_MEMBER] = userId;
    TrackServerEvent("tdl_read_storage", std::move(payload), error);
}

void Analytics::TrackWriteStorage(std::string_view userId, std::string_view error)
{
    Payload payload;
    payload[USER_ID_MEMBER] = userId;
    TrackServerEvent("tdl_write_storage", std::move(payload), error);
}

// Carries two ids: "id" goes with the platform type, while the user id has a member of its own.
void Analytics::TrackLinkPlatform(std::string_view type, std::string_view id, std::string_view userId,
    std::string_view error)
{
    Payload payload;
    payload["type"] = type;
    payload["id"] = id;
    payload[USER_ID_MEMBER] = userId;
    TrackServerEvent("tdl_link_platform", std::move(payload), error);
}

void Analytics::TrackPanelShow(std::string_view panelName)
{
    Vormel::trackScreen(panelName);
}

// Quest 3 with level index 0 gives "quest_3_0". The index is written as passed, with no shift to a
// count from one.
std::string Analytics::GetQuestLevelTag(int questID, int levelIndex)
{
    return fmt::format("quest_{0}_{1}", questID, levelIndex);
}

// Picture "cat" with level index 2 gives "dailyPicture_cat_2".
std::string Analytics::GetDailyPictureLevelTag(std::string_view dailyPictureID, int levelIndex)
{
    return fmt::format("dailyPicture_{0}_{1}", dailyPictureID, levelIndex);
}

} // namespace bw
