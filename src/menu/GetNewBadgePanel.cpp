/*
 * Presents a badge with a vibration and a sound, and listens for the close button from Show until
 * Hide. A tap runs the data's callback first and then asks the UI manager to hide the popup.
 */
#include "menu/GetNewBadgePanel.h"

#include "app/UIManager.h"
#include "engine/Button.h"
#include "engine/Graphics.h"
#include "engine/Node.h"
#include "menu/MenuScreens.h"
#include "services/VibrationsManager.h"
#include "services/sound/SoundManagerExt.h"

namespace bw {

GetNewBadgePanel::GetNewBadgePanel(Button& closeButton, Image& badge)
    : m_closeButton(&closeButton)
    , m_badge(&badge)
{
}

Node& GetNewBadgePanel::Build(Node& parent)
{
    return MenuScreens::BuildGetNewBadgePanel(parent);
}

void GetNewBadgePanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    UIPanelOf<GetNewBadgePanelData>::Show(data);
    m_close = m_closeButton->OnClick.Subscribe([this] { OnCloseClick(); });
    // Without data or a badge, the picture the template was built with stays.
    if (Data && Data->Badge)
        m_badge->Picture = Data->Badge;
    VibrationsManager::TryVibrate(HapticPreset::Success);
    SoundManagerExt::PlayBadgePopup();
}

void GetNewBadgePanel::OnCloseClick()
{
    if (Data && Data->OnClose)
        Data->OnClose();
    UIManager::I().HidePopup<GetNewBadgePanel>();
}

void GetNewBadgePanel::Hide()
{
    m_close.Dispose();
    UIPanelOf<GetNewBadgePanelData>::Hide();
}

} // namespace bw
