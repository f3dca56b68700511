/*
 * Covers the screen at once on Show and fades the cover out on HideAsync, hiding the panel when
 * the fade is over. Build makes the template: a stretched node whose CanvasGroup carries the alpha
 * that both methods work on.
 */
#include "app/FadePanel.h"

#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Tween.h"

namespace bw {

namespace {
constexpr Color COVER_COLOR = Color::Hex(0x0E1730);
} // namespace

const std::shared_ptr<UIPanelData>& FadePanelData::Empty()
{
    static const std::shared_ptr<UIPanelData> empty = std::make_shared<FadePanelData>();
    return empty;
}

void FadePanel::Show(const std::shared_ptr<UIPanelData>& data)
{
    UIPanelOf<FadePanelData>::Show(data);
    // A fade left over from an earlier hide would keep lowering the alpha set below.
    Tween::Kill(m_coverLayer->GetNode());
    m_coverLayer->Alpha = 1.0f;
}

Task<> FadePanel::HideAsync()
{
    // Taken before the wait, because afterwards the members may no longer be there to ask.
    const NodeRef self = GetNode().Ref();
    // The fade's task also completes when the panel dies mid-fade.
    co_await Tween::Fade(*m_coverLayer, 0.0f, m_hideTime).AsTask();
    if (self.IsAlive())
        Hide();
}

Node& FadePanel::Build(Node& parent)
{
    Node& root = parent.CreateChild("FadePanel");
    root.Transform().Stretch();
    auto& cover = root.AddComponent<CanvasGroup>();
    root.AddComponent<Image>().Tint = COVER_COLOR;
    root.AddComponent<FadePanel>(cover);
    return root;
}

} // namespace bw
