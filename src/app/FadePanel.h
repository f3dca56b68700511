#pragma once

#include "app/UIPanel.h"

namespace bw {

class CanvasGroup;

class FadePanelData : public UIPanelData
{
public:
    // One shared empty data object.
    static const std::shared_ptr<UIPanelData>& Empty();
};

// Covers a change of full-screen panels: opaque at once when shown, fading out when hidden.
class FadePanel : public UIPanelOf<FadePanelData>
{
public:
    explicit FadePanel(CanvasGroup& coverLayer) : m_coverLayer(&coverLayer) {}

    void Show(const std::shared_ptr<UIPanelData>& data) override;
    Task<> HideAsync() override;

    float m_hideTime = 0.1f;

    // The template registered under "UI/Panels/FadePanel".
    static Node& Build(Node& parent);

private:
    CanvasGroup* m_coverLayer;
};

} // namespace bw
