/*
 * Picks where rewarded adverts come from: the replacement set through Replace, or else an adapter
 * that passes both calls on to the publisher SDK.
 */
#include "modes/classic/RewardedAdverts.h"

#include "publisher/Vormel.h"

namespace bw {

namespace {

class PublisherRewardedAdverts final : public RewardedAdverts
{
public:
    bool IsAvailable(std::string_view place) override { return Vormel::isRewardedAvailable(place); }
    void Show(std::string_view place, std::function<void(bool)> onClose) override
    {
        Vormel::showRewarded(place, std::move(onClose));
    }
};

PublisherRewardedAdverts& PublisherAdverts()
{
    static PublisherRewardedAdverts adverts;
    return adverts;
}

} // namespace

RewardedAdverts* RewardedAdverts::s_current = nullptr;

RewardedAdverts& RewardedAdverts::Current()
{
    // The choice is made at every call, so a replacement takes effect at the next Current.
    return s_current != nullptr ? *s_current : PublisherAdverts();
}

void RewardedAdverts::Replace(RewardedAdverts* adverts)
{
    s_current = adverts;
}

} // namespace bw
