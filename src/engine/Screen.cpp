/*
 * Holds the screen's size, safe area and orientation as static state and converts between screen
 * pixels and the reference canvas. Setters return early when nothing changes and otherwise update
 * the state before raising s_changed.
 */
#include "engine/Screen.h"

#include <algorithm>

namespace bw {

int Screen::s_width = 1080;
int Screen::s_height = 1920;
Rect Screen::s_safeArea = {{}, {1080.0f, 1920.0f}};
ScreenOrientation Screen::s_orientation = ScreenOrientation::Portrait;
float Screen::s_dpi = 160.0f;
Event<> Screen::s_changed;

float Screen::CanvasScale()
{
    // The smaller ratio wins, so the canvas fits whole: 1080 by 2400 gives min(1, 1.25) = 1 and a
    // CanvasOffset of (0, 240).
    return std::min(static_cast<float>(s_width) / REFERENCE_RESOLUTION.x,
        static_cast<float>(s_height) / REFERENCE_RESOLUTION.y);
}

Vec2 Screen::CanvasOffset()
{
    return (Size() - REFERENCE_RESOLUTION * CanvasScale()) * 0.5f;
}

Vec2 Screen::ScreenToWorld(Vec2 screenPoint)
{
    return (screenPoint - CanvasOffset()) / CanvasScale();
}

Vec2 Screen::WorldToScreen(Vec2 worldPoint)
{
    return worldPoint * CanvasScale() + CanvasOffset();
}

void Screen::SetResolution(int width, int height)
{
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == s_width && height == s_height)
        return;
    // Must be read before the size changes: a safe area that covered the old screen grows with it,
    // while a partial one is left as it is.
    const bool safeAreaWasFull = s_safeArea == Rect{{}, Size()};
    s_width = width;
    s_height = height;
    if (safeAreaWasFull)
        s_safeArea = {{}, Size()};
    // A square screen counts as portrait.
    s_orientation = width > height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    s_changed.Invoke();
}

void Screen::SetSafeArea(Rect safeArea)
{
    if (safeArea == s_safeArea)
        return;
    s_safeArea = safeArea;
    s_changed.Invoke();
}

void Screen::SetOrientation(ScreenOrientation orientation)
{
    if (orientation == s_orientation)
        return;
    s_orientation = orientation;
    s_changed.Invoke();
}

void Screen::Reset()
{
    s_width = 1080;
    s_height = 1920;
    s_safeArea = {{}, REFERENCE_RESOLUTION};
    s_orientation = ScreenOrientation::Portrait;
    s_dpi = 160.0f;
    // The reset itself is not announced.
    s_changed.Clear();
}

} // namespace bw
