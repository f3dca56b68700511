/*
 * Forwards the SDK's static operations to the current VormelStandIn, which holds the
 * configuration, tracking log, remote texts and rating rule. No state is kept here. Tracking calls
 * pass through Track, which appends the operation's name and its arguments in parameter order.
 * Advert calls answer that nothing is available, so callers take their path without adverts.
 */
#include "publisher/Vormel.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "publisher/VormelStandIn.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace bw {

namespace {

using Arguments = nlohmann::ordered_json;

// The operation is the name under which the call appears in the log; it is given as text, so
// renaming a method does not change it.
void Track(std::string_view operation, Arguments arguments)
{
    VormelStandIn::Current().Tracking().Append(operation, std::move(arguments));
}

} // namespace

void Vormel::init(const VormelConfig& config)
{
    VormelStandIn::Current().Init(config);
}

bool Vormel::isInitialized()
{
    return VormelStandIn::Current().IsInitialized();
}

const VormelGameConfig& Vormel::gameConfig()
{
    return VormelStandIn::Current().GameConfig();
}

// The stand-in has no adverts, so there is no banner to show or hide.
void Vormel::showBanner()
{
}

void Vormel::hideBanner()
{
}

// The callback is dropped uncalled, so the caller must go on by itself when it gets false.
bool Vormel::showInterstitial(std::string_view place, std::function<void()>, int)
{
    Log::Info("No interstitial available at {0}", place);
    return false;
}

bool Vormel::isRewardedAvailable(std::string_view)
{
    return false;
}

void Vormel::showRewarded(std::string_view place, std::function<void(bool)> onClose)
{
    Log::Info("No rewarded advert available at {0}", place);
    // The answer is queued, not given at once, so onClose runs after this call has returned. It
    // must not rely on references to the caller's local variables. An empty function is not
    // queued.
    if (onClose)
        Engine::Current().MainThread().Post([onClose = std::move(onClose)] { onClose(false); });
}

void Vormel::trackApplicationLoaded()
{
    Track("trackApplicationLoaded", Arguments::array());
}

void Vormel::trackLevelStarted(int level)
{
    Track("trackLevelStarted", Arguments::array({level}));
}

void Vormel::trackLevelCompleted(int level, int score)
{
    Track("trackLevelCompleted", Arguments::array({level, score}));
}

void Vormel::trackLevelFailed(int level, int score)
{
    Track("trackLevelFailed", Arguments::array({level, score}));
}

void Vormel::trackLevelExtraStarted(std::string_view tag)
{
    Track("trackLevelExtraStarted", Arguments::array({tag}));
}

// A tag "a" with score 120 is logged with the arguments ["a",120].
void Vormel::trackLevelExtraCompleted(std::string_view tag, int score)
{
    Track("trackLevelExtraCompleted", Arguments::array({tag, score}));
}

void Vormel::trackLevelExtraFailed(std::string_view tag, int score)
{
    Track("trackLevelExtraFailed", Arguments::array({tag, score}));
}

void Vormel::trackEvent(std::string_view name)
{
    Track("trackEvent", Arguments::array({name}));
}

// The three trackEvent overloads share one operation name; a reader of the log tells them apart by
// the number and type of the arguments.
void Vormel::trackEvent(std::string_view name, int value)
{
    Track("trackEvent", Arguments::array({name, value}));
}

void Vormel::trackEvent(std::string_view name, std::string_view value)
{
    Track("trackEvent", Arguments::array({name, value}));
}

void Vormel::trackScreen(std::string_view screen)
{
    Track("trackScreen", Arguments::array({screen}));
}

void Vormel::trackSoftIncome(int amount, int total, std::string_view place)
{
    Track("trackSoftIncome", Arguments::array({amount, total, place}));
}

void Vormel::trackSoftOutcome(int amount, int total, std::string_view place)
{
    Track("trackSoftOutcome", Arguments::array({amount, total, place}));
}

void Vormel::trackRewardedOffer(std::string_view place, std::string_view details)
{
    Track("trackRewardedOffer", Arguments::array({place, details}));
}

// No value means "unknown", which a caller must keep apart from false.
std::optional<bool> Vormel::isGdprApplicable()
{
    return std::nullopt;
}

void Vormel::revokeGdprConsent()
{
    Log::Info("Consent revoked; the stand-in keeps no consent to revoke");
}

bool Vormel::hasLocalizedMessage(std::string_view key)
{
    return VormelStandIn::Current().FindLocalizedMessage(key) != nullptr;
}

// A missing key and a key with an empty text both give an empty string, but only the missing one
// logs a warning. hasLocalizedMessage tells them apart.
std::string Vormel::getLocalizedString(std::string_view key)
{
    const std::string* text = VormelStandIn::Current().FindLocalizedMessage(key);
    if (text == nullptr)
    {
        Log::Warning("There is no remote text for key {0}", key);
        return {};
    }
    return *text;
}

// Each call counts as a request in RatePrompt, so an extra call brings the prompt forward. The
// place has no influence.
bool Vormel::showCustomRateAppPopup(int)
{
    return VormelStandIn::Current().RateRule().Request();
}

// Only reads the flag, so it can be asked at will without counting as a request.
bool Vormel::IsRateAppPopupShown()
{
    return VormelStandIn::Current().RateRule().WasShown();
}

std::string Vormel::BuildVersion()
{
    return BLOCKWISE_VERSION;
}

} // namespace bw
