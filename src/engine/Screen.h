#pragma once

#include "engine/Math.h"
#include "engine/Observable.h"

namespace bw {

enum class ScreenOrientation : int
{
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
};

// The device screen in pixels (origin bottom-left, y up) and the reference canvas the UI is laid out on.
// The canvas keeps its aspect: it is scaled to fit the screen and centred, the rest is letterbox.
class Screen
{
public:
    static constexpr Vec2 REFERENCE_RESOLUTION = {1080.0f, 1920.0f};

    static int Width() { return s_width; }
    static int Height() { return s_height; }
    static Vec2 Size() { return {static_cast<float>(s_width), static_cast<float>(s_height)}; }
    // The part of the screen not covered by notches or system bars, in screen pixels.
    static Rect SafeArea() { return s_safeArea; }
    static ScreenOrientation Orientation() { return s_orientation; }
    static float Dpi() { return s_dpi; }

    static float CanvasScale();
    static Vec2 CanvasOffset();
    static Rect CanvasRect() { return {{}, REFERENCE_RESOLUTION}; }
    static Vec2 ScreenToWorld(Vec2 screenPoint);
    static Vec2 WorldToScreen(Vec2 worldPoint);

    // Set by the backend; announces real changes of size, safe area or orientation.
    static void SetResolution(int width, int height);
    static void SetSafeArea(Rect safeArea);
    static void SetOrientation(ScreenOrientation orientation);
    static void SetDpi(float dpi) { s_dpi = dpi; }
    static Event<>& Changed() { return s_changed; }
    static void Reset();

private:
    static int s_width;
    static int s_height;
    static Rect s_safeArea;
    static ScreenOrientation s_orientation;
    static float s_dpi;
    static Event<> s_changed;
};

} // namespace bw
