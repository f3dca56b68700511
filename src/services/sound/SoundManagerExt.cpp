/*
 * Maps game moments to the names of sounds in the sounds asset and hands each name to the sound
 * manager. The methods keep no state, and all of them end in PlaySound, which is the one place
 * that asks for the manager. Most names are fixed; a few are built from a number that is shifted,
 * limited or drawn at random first. Several moments share a name, such as "tray_rotate" for
 * opening the save slot and rotating a figure, so replacing that sound in the asset changes both.
 */
#include "services/sound/SoundManagerExt.h"

#include "engine/Random.h"
#include "services/sound/SoundManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <string_view>

namespace bw {

namespace {

// "daily_" with a number of at least two digits: daily_01, daily_02, ...
void PlayDaily(int number)
{
    // The formatted string is a temporary that lives until this call returns, so the view passed
    // on is valid only during the call. Number 3 gives "daily_03" and 12 gives "daily_12".
    SoundManagerExt::PlaySound(fmt::format("daily_{0:02}", number));
}

} // namespace

void SoundManagerExt::PlaySound(std::string_view soundName)
{
    if (SoundManager* manager = SoundManager::Instance())
        manager->PlaySound(soundName);
}

void SoundManagerExt::PlayFigureGrab()
{
    PlaySound("block_grab");
}

void SoundManagerExt::PlayFigurePlacedOnField()
{
    PlaySound("block_install");
}

void SoundManagerExt::PlayFigurePlacedInSaveSlot()
{
    PlaySound("block_install");
}

void SoundManagerExt::PlayButtonClickSound()
{
    PlaySound("buttons_click");
}

void SoundManagerExt::PlayBoosterActivated(BoosterType boosterType)
{
    switch (boosterType)
    {
    case BoosterType::Lightning: PlaySound("booster_bolt"); break;
    case BoosterType::Magnet: PlaySound("booster_magnet"); break;
    case BoosterType::TNT: PlaySound("booster_tnt"); break;
    // Any other booster type plays nothing.
    default: break;
    }
}

void SoundManagerExt::PlayChestOpen()
{
    PlaySound("chest_open");
}

void SoundManagerExt::PlayResultPopup(bool isNewRecord)
{
    PlaySound(isNewRecord ? "new_record" : "game_over_popup");
}

void SoundManagerExt::PlayNewRecord()
{
    PlaySound("new_record");
}

void SoundManagerExt::PlayNoMoreMoves()
{
    PlaySound("no_more_moves");
}

void SoundManagerExt::PlaySaveSlotOpen()
{
    PlaySound("tray_rotate");
}

void SoundManagerExt::PlayFigureRotate()
{
    PlaySound("tray_rotate");
}

void SoundManagerExt::PlayCollapse(int combo)
{
    // The clamp comes before the shift to names that start at x1: combo 0 gives "x1", 4 gives
    // "x5", and 15 or more gives "x16". A negative combo also gives "x1".
    PlaySound(fmt::format("x{0}", std::clamp(combo, 0, MAX_COMBO_SOUND) + 1));
}

void SoundManagerExt::PlayStarPickup()
{
    PlaySound("star_pickup");
}

void SoundManagerExt::PlayCrownPickup()
{
    PlaySound("crown_pickup");
}

void SoundManagerExt::PlayChestBar()
{
    PlaySound("chest_bar");
}

void SoundManagerExt::PlayBadgePopup()
{
    PlaySound("badge_popup");
}

void SoundManagerExt::PlayQuestAnimatedScore()
{
    PlaySound("score_run");
}

void SoundManagerExt::PlayQuestResultContinue()
{
    PlaySound("questlevel_goal");
}

void SoundManagerExt::PlayQuestResultScoreAppears()
{
    PlaySound("chest_bar");
}

void SoundManagerExt::PlayQuestResultGemAppears(int gemIndex)
{
    // Gem indexes count from 0 and the sound names from 1, so index 0 plays "gem1".
    PlaySound(fmt::format("gem{0}", gemIndex + 1));
}

void SoundManagerExt::PlayQuestResultGemHighlight()
{
    PlaySound("gem_highlight");
}

void SoundManagerExt::PlayWellDone(bool isScore)
{
    PlaySound(isScore ? "gem_highlight" : "questlevel_completed_gems");
}

void SoundManagerExt::PlayConfetti()
{
    PlaySound("confetti");
}

void SoundManagerExt::PlayLogo()
{
    PlaySound("logo");
}

void SoundManagerExt::PlayQuestMapLevelAppears()
{
    PlaySound("level_map");
}

void SoundManagerExt::PlayQuestResultPopup(bool isWin)
{
    PlaySound(isWin ? "questlevel_completed" : "questlevel_failed");
}

void SoundManagerExt::PlayQuestGoalFlyCompleted()
{
    PlaySound("questlevel_goal");
}

void SoundManagerExt::PlayQuestGoalPopup()
{
    PlaySound("questlevel_goal");
}

void SoundManagerExt::PlayQuestGemCollected()
{
    PlaySound("gem_in");
}

void SoundManagerExt::PlayQuestCup()
{
    PlaySound("quest_cup");
}

void SoundManagerExt::PlayReceiveDailyGiftReward()
{
    PlaySound("questlevel_completed");
}

void SoundManagerExt::PlayDailyPictureItemCollected()
{
    PlaySound(fmt::format("paint_{0}", Random::Range(0, PAINT_SOUNDS)));
}

void SoundManagerExt::PlayDailyPictureAnimatedScore()
{
    PlaySound("score_run");
}

void SoundManagerExt::PlayDailyPictureCellAppears()
{
    PlaySound("pixel");
}

void SoundManagerExt::PlayDailyPictureColorCompleted(int colorIndex)
{
    // Color index 0 plays "daily_01". There is no upper limit here, so the asset needs a daily
    // sound for each color index passed in.
    PlayDaily(colorIndex + 1);
}

void SoundManagerExt::PlayDailyPictureCompleted()
{
    PlaySound("quest_cup");
}

void SoundManagerExt::PlayEndlessModeLevelStarted()
{
    PlaySound("classic_start");
}

void SoundManagerExt::PlayEndlessModeLevelReached(int level)
{
    // Levels borrow the daily sounds, one number behind the level: level 2 plays "daily_01", level
    // 5 plays "daily_04", and level 8 and above stay at "daily_07".
    PlayDaily(std::min(level - 1, MAX_LEVEL_SOUND));
}

} // namespace bw
