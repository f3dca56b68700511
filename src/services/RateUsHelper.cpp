/*
 * Lets the SDK's answer gate the game's own popup: a refusal returns false before any popup is
 * requested. Whether it was shown is read from the SDK, with no copy kept here.
 */
#include "services/RateUsHelper.h"

#include "app/UIManager.h"
#include "publisher/Vormel.h"
#include "services/AndroidRateUsPanel.h"

namespace bw {

namespace {
constexpr int RATE_PROMPT_PLACE = 0;
} // namespace

bool RateUsHelper::ShowRateUs()
{
    if (!Vormel::showCustomRateAppPopup(RATE_PROMPT_PLACE))
        return false;
    UIManager::I().ShowPopup<AndroidRateUsPanel>(std::make_shared<AndroidRateUsPanelData>());
    return true;
}

bool RateUsHelper::IsRateUsShown()
{
    return Vormel::IsRateAppPopupShown();
}

} // namespace bw
