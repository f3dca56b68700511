#pragma once

namespace bw {

// The game's start of the publisher SDK and the ad placements it requests adverts at.
class VormelApp
{
public:
    static constexpr const char* AD_INTERSTITIAL = "ad_interstitial";
    static constexpr const char* AD_REWARDED = "ad_rewarded";
    static constexpr const char* INT_CONTINUE_CLASSIC = "ad_interstitial_continue_classic";
    static constexpr const char* INT_CONTINUE_QUEST = "ad_interstitial_continue_quest";
    static constexpr const char* INT_REPLAY_CLICK = "ad_interstitial_replay_click";
    static constexpr const char* INT_HOME_CLICK = "ad_interstitial_home_click";
    static constexpr const char* INT_ENTER_CLASSIC = "ad_interstitial_enter_classic";
    static constexpr const char* REW_REVIVE = "ad_rewarded_revive";

    // Run once at application start, after the engine exists: starts the SDK with the game's settings.
    static void init();
};

} // namespace bw
