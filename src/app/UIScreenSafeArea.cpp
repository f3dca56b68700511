#include "app/UIScreenSafeArea.h"

#include "app/DeviceChange.h"
#include "app/RectOffsets.h"
#include "engine/Node.h"
#include "engine/Screen.h"

#include <algorithm>

namespace bw {

void UIScreenSafeArea::ResizeSafeArea()
{
    // The canvas is letterboxed: only the part of the safe area over the canvas matters. When the canvas
    // fills the screen this is the safe area's share of the screen scaled to the reference resolution.
    const Rect safeArea = GetScreenSafeArea();
    const Vec2 safeMin = Screen::ScreenToWorld(safeArea.Min());
    const Vec2 safeMax = Screen::ScreenToWorld(safeArea.Max());
    const Vec2 canvas = Screen::REFERENCE_RESOLUTION;
    const Vec2 bottomLeft = {m_LeftSide ? std::max(safeMin.x, 0.0f) : 0.0f, m_BottomSide ? std::max(safeMin.y, 0.0f) : 0.0f};
    const Vec2 topRight = {m_RightSide ? -std::max(canvas.x - safeMax.x, 0.0f) : 0.0f,
        m_UpSide ? -std::max(canvas.y - safeMax.y, 0.0f) : 0.0f};
    RectOffsets::Set(Transform(), bottomLeft, topRight);
}

Rect UIScreenSafeArea::GetScreenSafeArea()
{
    return Screen::SafeArea();
}

void UIScreenSafeArea::OnEnable()
{
    m_subscriptions.Add(DeviceChange::OnResolutionChange.Subscribe([this](Vec2Int) { ResizeSafeArea(); }));
    m_subscriptions.Add(DeviceChange::OnOrientationChange.Subscribe([this](DeviceOrientation) { ResizeSafeArea(); }));
    ResizeSafeArea();
}

void UIScreenSafeArea::OnDisable()
{
    m_subscriptions.Clear();
}

} // namespace bw
