#pragma once

#include <functional>
#include <string_view>

namespace bw {

// The rewarded adverts the revive offer plays: the publisher SDK's unless replaced (tests replace it to grant or
// refuse rewards).
class RewardedAdverts
{
public:
    virtual ~RewardedAdverts() = default;

    virtual bool IsAvailable(std::string_view place) = 0;
    // onClose receives whether the reward was earned; it may be called on any thread.
    virtual void Show(std::string_view place, std::function<void(bool)> onClose) = 0;

    static RewardedAdverts& Current();
    // None goes back to the publisher SDK's adverts. The caller keeps the replacement alive while it is in use.
    static void Replace(RewardedAdverts* adverts);

private:
    static RewardedAdverts* s_current;
};

} // namespace bw
