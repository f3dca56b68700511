/*
 * Polls for a rewarded advert in a routine and switches the button's look and clicks to match. The
 * poll starts once the button has a place and is active, whichever comes last, and ends on
 * disable.
 */
#include "modes/classic/RewardedVideoButton.h"

#include "engine/Node.h"
#include "engine/Routine.h"
#include "modes/classic/RewardedAdverts.h"

namespace bw {

RewardedVideoButton::RewardedVideoButton(const Parts& parts)
    : m_rvAvailableRoot(parts.RvAvailableRoot)
    , m_rvNotAvailableRoot(parts.RvNotAvailableRoot)
    , m_buttonImage(parts.ButtonImage)
    , m_inactiveSprite(parts.InactiveSprite)
    , m_inactiveMaterial(parts.InactiveMaterial)
    , m_activeSprite(parts.ButtonImage->Picture)
{
}

void RewardedVideoButton::Initialize(std::string videoPlace)
{
    m_videoPlace = std::move(videoPlace);
    // An inactive button only stores the place; OnEnable starts the poll later.
    if (GetNode().ActiveInHierarchy())
        StartPoll();
}

void RewardedVideoButton::SetState(bool isRewardedAvailable)
{
    m_rvAvailableRoot->SetActive(isRewardedAvailable);
    m_rvNotAvailableRoot->SetActive(!isRewardedAvailable);
    m_buttonImage->Picture = isRewardedAvailable ? m_activeSprite : m_inactiveSprite;
    m_buttonImage->RaycastTarget = isRewardedAvailable;
    m_buttonImage->Material = isRewardedAvailable ? ImageMaterial::Default : m_inactiveMaterial;
}

void RewardedVideoButton::OnEnable()
{
    if (!m_videoPlace.empty())
        StartPoll();
}

void RewardedVideoButton::OnDisable()
{
    StopPoll();
}

void RewardedVideoButton::StartPoll()
{
    // Initialize and OnEnable can both get here, so the old routine goes first and one poll is
    // left running.
    StopPoll();
    m_poll = StartRoutine(Poll());
}

void RewardedVideoButton::StopPoll()
{
    if (m_poll)
        StopRoutine(std::exchange(m_poll, {}));
}

Routine RewardedVideoButton::Poll()
{
    // The first answer is applied unconditionally, because the look before it may not match;
    // afterwards only a change touches the nodes.
    bool available = RewardedAdverts::Current().IsAvailable(m_videoPlace);
    SetState(available);
    while (true)
    {
        co_await NextFrame();
        const bool nowAvailable = RewardedAdverts::Current().IsAvailable(m_videoPlace);
        if (nowAvailable != available)
        {
            available = nowAvailable;
            SetState(available);
        }
    }
}

} // namespace bw
