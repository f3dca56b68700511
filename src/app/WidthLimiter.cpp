/*
 * Insets a set of rectangles equally on the left and right when the canvas is too wide for its
 * height, on enabling and again at each resolution change until disabled.
 */
#include "app/WidthLimiter.h"

#include "app/DeviceChange.h"
#include "app/RectOffsets.h"
#include "engine/Node.h"

namespace bw {

WidthLimiter::WidthLimiter(const std::vector<Node*>& roots)
{
    for (Node* root : roots)
        if (root != nullptr)
            m_rootsList.push_back(root->Ref());
}

void WidthLimiter::Resize()
{
    // The enclosing canvas is the top of the hierarchy.
    const Vec2 canvas = GetNode().Root().Transform().Size();
    if (canvas.y <= 0.0f || m_targetHeight <= 0)
        return;
    // With a canvas of 1536 by 2048 and the defaults 1920 and 1080, the factor is 0.9375, the
    // scaled width 1440, and the inset (1440 - 1080) / 2 / 0.9375 = 192 on each side.
    const float toTargetHeight = static_cast<float>(m_targetHeight) / canvas.y;
    const float scaledWidth = canvas.x * toTargetHeight;
    const float maxWidth = static_cast<float>(m_maxWidth);
    // Measured at the target height, applied in the canvas's own units.
    const float inset = scaledWidth <= maxWidth ? 0.0f : (scaledWidth - maxWidth) * 0.5f / toTargetHeight;
    for (const NodeRef& root : m_rootsList)
    {
        Node* node = root.Get();
        if (node == nullptr)
            continue;
        RectTransform& rect = node->Transform();
        // Only the horizontal offsets are replaced; the vertical ones are read back and written
        // unchanged.
        RectOffsets::Set(rect, {inset, RectOffsets::Min(rect).y}, {-inset, RectOffsets::Max(rect).y});
    }
}

void WidthLimiter::OnEnable()
{
    m_resolutionChange = DeviceChange::OnResolutionChange.Subscribe([this](Vec2Int) { Resize(); });
    Resize();
}

void WidthLimiter::OnDisable()
{
    m_resolutionChange.Dispose();
}

} // namespace bw
