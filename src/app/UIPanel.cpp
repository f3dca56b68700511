/*
 * Switches a panel's root object on and off, using the component's own node when no separate root
 * was set, and tells listeners of the hide before the root goes inactive.
 */
#include "app/UIPanel.h"

#include "engine/Node.h"
#include "engine/TypeName.h"
#include "services/Analytics.h"

namespace bw {

Node& UIPanel::PanelRoot() const
{
    return m_root != nullptr ? *m_root : GetNode();
}

void UIPanel::Show(const std::shared_ptr<UIPanelData>&)
{
    PanelRoot().SetActive(true);
    Analytics::TrackPanelShow(SimpleTypeName(typeid(*this)));
}

Task<> UIPanel::HideAsync()
{
    Hide();
    return Task<>::Completed();
}

void UIPanel::Hide()
{
    EventHide.Invoke();
    PanelRoot().SetActive(false);
}

} // namespace bw
