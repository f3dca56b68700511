/*
 * Declares a stateless set of static operations, so callers need no instance and no set-up of this
 * class. Level events come in started, completed and failed forms, and the caller reports each
 * step itself, since nothing here checks that a finish follows a start. The place constants supply
 * values for the currency events. The tag builders are public, so other code can form the same
 * level tags that the events use.
 */
#pragma once

#include <string>
#include <string_view>

namespace bw {

// The game's analytics events: each operation gives an event its name, tag and parameters and hands it to the
// publisher SDK's tracking. Fire and forget: nothing is returned, queued or retried here.
class Analytics
{
public:
    // Values for the place argument of TrackSoftIncome. They are plain text and the method takes
    // any string, so the compiler does not catch a wrong place.
    struct SoftIncomePlaces
    {
        static constexpr const char* STARS_CHEST = "stars_chest";
        static constexpr const char* QUEST_CHEST = "quest_chest";
        static constexpr const char* QUEST_BAG = "quest_bag";
        static constexpr const char* DAILY_GIFT = "daily_gift";
        static constexpr const char* COLLECT_ITEMS_EVENT = "collect_items_event";
        static constexpr const char* DAILY_PICTURE = "daily_picture";
    };

    // The matching values for TrackSoftOutcome.
    struct SoftOutcomePlaces
    {
        static constexpr const char* IN_GAME_BUY_BOOSTER = "in_game_buy_booster";
    };

    // Classic levels are identified by their number alone, with no tag.
    static void TrackClassicLevelStarted(int level);
    static void TrackClassicLevelCompleted(int level, int score);
    static void TrackClassicLevelFailed(int level, int score);

    // The quest id and level index together form the tag, so pass the same pair to all three
    // calls.
    static void TrackQuestLevelStarted(int questID, int levelIndex);
    static void TrackQuestLevelCompleted(int questID, int levelIndex, int score);
    static void TrackQuestLevelFailed(int questID, int levelIndex, int score);

    static void TrackDailyPictureLevelStarted(std::string_view dailyPictureID, int levelIndex);
    static void TrackDailyPictureLevelCompleted(std::string_view dailyPictureID, int levelIndex, int score);
    static void TrackDailyPictureLevelFailed(std::string_view dailyPictureID, int levelIndex, int score);

    // Pass the firstTime value used at the start to the finish as well; it selects the tag, and a
    // different value would report another mode.
    static void TrackPseudoTetrisModeStarted(bool firstTime);
    static void TrackPseudoTetrisModeFinished(bool firstTime, bool isWin, int score);

    static void TrackRewardedOffer(std::string_view place);
    // The amount is the change and the total is a separate figure from the caller; neither is
    // checked or derived from the other.
    static void TrackSoftIncome(int amount, int total, std::string_view place);
    static void TrackSoftOutcome(int amount, int total, std::string_view place);

    // Sent as a plain event with the id as its value, separately from the level events of the same
    // quest.
    static void TrackQuestStarted(int questID);
    static void TrackQuestFinished(int questID);
    static void TrackCollectItemsEventStarted(int eventID);
    static void TrackCollectItemsEventFinished(int eventID);
    static void TrackDailyPictureStarted(std::string_view pictureID);
    static void TrackDailyPictureCompleted(std::string_view pictureID);
    static void TrackChestRewardMultiplied(std::string_view chestSource);
    static void TrackNakamaToken(std::string_view userId);

    // Server events, sent with a compact JSON payload of strings; "error" only when there is one.
    static void TrackAuthorize(std::string_view type, std::string_view id, bool create, std::string_view error);
    // An empty error means there is none, here and in the other server events.
    static void TrackSelectProgress(std::string_view result, std::string_view userId, std::string_view error);
    static void TrackReadStorage(std::string_view userId, std::string_view error);
    static void TrackWriteStorage(std::string_view userId, std::string_view error);
    static void TrackLinkPlatform(std::string_view type, std::string_view id, std::string_view userId,
        std::string_view error);

    static void TrackPanelShow(std::string_view panelName);

    // Debug traces are not sent anywhere.
    static void Log(std::string_view) {}

    // Joins its parts with underscores, as in "quest_3_0".
    static std::string GetQuestLevelTag(int questID, int levelIndex);
    static std::string GetDailyPictureLevelTag(std::string_view dailyPictureID, int levelIndex);
};

} // namespace bw
