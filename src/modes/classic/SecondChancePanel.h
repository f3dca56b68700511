#pragma once

#include "app/UIPanel.h"
#include "engine/Observable.h"
#include "modes/classic/SecondChancePanelData.h"

namespace bw {

class Button;
class Node;
class ReviveTimerView;
class RewardedVideoButton;

// The revive offer: a rewarded advert for a second chance, a decline button and a short countdown that
// declines by itself. The advert's answer may come from another thread; it is handled on the main thread.
class SecondChancePanel : public UIPanelOf<SecondChancePanelData>
{
public:
    static constexpr const char* REVIVE_PLACE = "ad_rewarded_revive";

    struct Parts
    {
        RewardedVideoButton* VideoButton = nullptr;
        Button* ReviveForAdsButton = nullptr;
        Button* NoThanksButton = nullptr;
        ReviveTimerView* TimerView = nullptr;
    };

    explicit SecondChancePanel(const Parts& parts);

    void Show(const std::shared_ptr<UIPanelData>& data) override;
    void Hide() override;

    void OnReviveForAdsClick();
    void OnNoThanksButtonClick();

    // The template registered under "UI/Panels/SecondChancePanel".
    static Node& Build(Node& parent);

private:
    void OnAdvertClosed(bool rewardEarned);
    // Ends the offer once: reports the outcome while a game panel is still there to take it, then closes.
    void Finish(bool revived);

    RewardedVideoButton* m_rewardedVideoButton;
    Button* m_reviveForAdsButton;
    Button* m_noThanksButton;
    ReviveTimerView* m_timerView;
    DisposableCollection m_subscriptions;
    bool m_advertOpen = false;
    bool m_finished = false;
};

} // namespace bw
