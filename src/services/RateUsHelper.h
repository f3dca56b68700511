#pragma once

namespace bw {

// The rating prompt: the publisher SDK decides when it is due and remembers that it was shown; the game shows its
// own popup for it.
class RateUsHelper
{
public:
    // Shows the rating popup (behind any open popup) when the SDK says the prompt is due now; true if so.
    static bool ShowRateUs();
    // Whether the prompt has ever been shown; the interstitials wait for it.
    static bool IsRateUsShown();
};

} // namespace bw
