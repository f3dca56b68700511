#pragma once

#include "app/UIPanel.h"
#include "engine/Observable.h"
#include "menu/GetNewBadgePanelData.h"

namespace bw {

class Button;
class Image;

// The popup that presents a badge the player has just earned.
class GetNewBadgePanel : public UIPanelOf<GetNewBadgePanelData>
{
public:
    GetNewBadgePanel(Button& closeButton, Image& badge);

    // The template registered under "UI/Panels/GetNewBadgePanel".
    static Node& Build(Node& parent);

    void Show(const std::shared_ptr<UIPanelData>& data) override;
    void Hide() override;
    void OnCloseClick();

private:
    Button* m_closeButton;
    Image* m_badge;
    Disposable m_close;
};

} // namespace bw
