#pragma once

#include "publisher/VormelConfig.h"
#include "publisher/VormelGameConfig.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace bw {

// The publisher SDK's static operations: adverts, tracking, remote configuration, consent, remote texts and
// the rating prompt. Called from the main thread only. Served by VormelStandIn.
class Vormel
{
public:
    static void init(const VormelConfig& config);
    static bool isInitialized();
    // The remote record: its defaults until the remote values are in; read it afresh at every use.
    static const VormelGameConfig& gameConfig();

    static void showBanner();
    static void hideBanner();
    // False when no advert was shown, and then onClose is not called.
    static bool showInterstitial(std::string_view place, std::function<void()> onClose, int countdown);
    static bool isRewardedAvailable(std::string_view place);
    // onClose receives whether the reward was earned, later, through the main-thread queue.
    static void showRewarded(std::string_view place, std::function<void(bool)> onClose);

    static void trackApplicationLoaded();
    static void trackLevelStarted(int level);
    static void trackLevelCompleted(int level, int score);
    static void trackLevelFailed(int level, int score);
    static void trackLevelExtraStarted(std::string_view tag);
    static void trackLevelExtraCompleted(std::string_view tag, int score);
    static void trackLevelExtraFailed(std::string_view tag, int score);
    static void trackEvent(std::string_view name);
    static void trackEvent(std::string_view name, int value);
    static void trackEvent(std::string_view name, std::string_view value);
    static void trackScreen(std::string_view screen);
    static void trackSoftIncome(int amount, int total, std::string_view place);
    static void trackSoftOutcome(int amount, int total, std::string_view place);
    static void trackRewardedOffer(std::string_view place, std::string_view details);

    // Absent when the SDK cannot tell whether consent rules apply.
    static std::optional<bool> isGdprApplicable();
    static void revokeGdprConsent();

    static bool hasLocalizedMessage(std::string_view key);
    // The remote text of the key; empty when there is none.
    static std::string getLocalizedString(std::string_view key);

    // True when the rating prompt is due now; the game then shows its own rating panel.
    static bool showCustomRateAppPopup(int place);
    static bool IsRateAppPopupShown();

    static std::string BuildVersion();
};

} // namespace bw
