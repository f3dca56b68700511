#pragma once

#include "board/Vec2Int.h"
#include "engine/Component.h"
#include "engine/Observable.h"

#include <functional>

namespace bw {

// How the device is held. Lying flat (or not known) says nothing about which way the screen faces.
enum class DeviceOrientation : int
{
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeLeft = 3,
    LandscapeRight = 4,
    FaceUp = 5,
    FaceDown = 6,
};

// Watches the screen size and the device orientation (one instance in the scene) and tells the layout
// components when either changes.
class DeviceChange : public Component
{
public:
    using OrientationReader = std::function<DeviceOrientation()>;

    // Seconds between two looks at the screen.
    static constexpr float CheckDelay = 0.5f;

    // With the new screen size in pixels.
    static inline Event<Vec2Int> OnResolutionChange;
    static inline Event<DeviceOrientation> OnOrientationChange;

    // Without a reader, the device is taken to be held the way the screen is turned.
    explicit DeviceChange(OrientationReader readOrientation = {});

protected:
    void Start() override;
    void Update() override;

private:
    void Check();

    OrientationReader m_readOrientation;
    Vec2Int m_resolution;
    DeviceOrientation m_orientation = DeviceOrientation::Unknown;
    float m_sinceCheck = 0.0f;
};

} // namespace bw
