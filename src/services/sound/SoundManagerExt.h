#pragma once

#include "modes/classic/BoosterType.h"

#include <string_view>

namespace bw {

// The game's named sounds. Each operation plays one sound through the sound manager in use, and does nothing
// while there is none (tools and tests that run the game without sound).
class SoundManagerExt
{
public:
    static constexpr int MAX_COMBO_SOUND = 15;
    static constexpr int MAX_LEVEL_SOUND = 7;
    static constexpr int PAINT_SOUNDS = 5;

    // Any sound by its name in the sounds asset.
    static void PlaySound(std::string_view soundName);

    static void PlayFigureGrab();
    static void PlayFigurePlacedOnField();
    static void PlayFigurePlacedInSaveSlot();
    static void PlayButtonClickSound();
    static void PlayBoosterActivated(BoosterType boosterType);
    static void PlayChestOpen();
    static void PlayResultPopup(bool isNewRecord);
    static void PlayNewRecord();
    static void PlayNoMoreMoves();
    static void PlaySaveSlotOpen();
    static void PlayFigureRotate();
    // x1 for the first clear of a combo, rising to x16 and staying there.
    static void PlayCollapse(int combo);
    static void PlayStarPickup();
    static void PlayCrownPickup();
    static void PlayChestBar();
    static void PlayBadgePopup();
    static void PlayQuestAnimatedScore();
    static void PlayQuestResultContinue();
    static void PlayQuestResultScoreAppears();
    static void PlayQuestResultGemAppears(int gemIndex);
    static void PlayQuestResultGemHighlight();
    static void PlayWellDone(bool isScore);
    static void PlayConfetti();
    static void PlayLogo();
    static void PlayQuestMapLevelAppears();
    static void PlayQuestResultPopup(bool isWin);
    static void PlayQuestGoalFlyCompleted();
    static void PlayQuestGoalPopup();
    static void PlayQuestGemCollected();
    static void PlayQuestCup();
    static void PlayReceiveDailyGiftReward();
    // One of the paint sounds, drawn at random.
    static void PlayDailyPictureItemCollected();
    static void PlayDailyPictureAnimatedScore();
    static void PlayDailyPictureCellAppears();
    static void PlayDailyPictureColorCompleted(int colorIndex);
    static void PlayDailyPictureCompleted();
    static void PlayEndlessModeLevelStarted();
    static void PlayEndlessModeLevelReached(int level);
};

} // namespace bw
