/*
 * Polls the screen instead of waiting for system messages. Start records the current size and
 * orientation as the baseline, Update adds up unscaled time, and every half second Check compares
 * a fresh reading with the stored one and raises the matching static event. Each new value is
 * stored before its event goes out, so a listener is told once per change.
 */
#include "app/DeviceChange.h"

#include "engine/Screen.h"
#include "engine/Time.h"

namespace bw {

namespace {

DeviceOrientation HeldLikeTheScreen()
{
    // The number is carried over unchanged, so both enums must agree value for value.
    return static_cast<DeviceOrientation>(static_cast<int>(Screen::Orientation()));
}

Vec2Int ScreenResolution()
{
    return {Screen::Width(), Screen::Height()};
}

bool SaysWhichWayTheScreenFaces(DeviceOrientation orientation)
{
    return orientation != DeviceOrientation::Unknown && orientation != DeviceOrientation::FaceUp
        && orientation != DeviceOrientation::FaceDown;
}

} // namespace

DeviceChange::DeviceChange(OrientationReader readOrientation)
    : m_readOrientation(readOrientation ? std::move(readOrientation) : OrientationReader(HeldLikeTheScreen))
{
}

void DeviceChange::Start()
{
    m_resolution = ScreenResolution();
    m_orientation = m_readOrientation();
}

void DeviceChange::Update()
{
    // Real time: a paused game still follows the device.
    m_sinceCheck += Time::UnscaledDeltaTime();
    if (m_sinceCheck < CheckDelay)
        return;
    m_sinceCheck = 0.0f;
    Check();
}

void DeviceChange::Check()
{
    const Vec2Int resolution = ScreenResolution();
    if (resolution != m_resolution)
    {
        m_resolution = resolution;
        OnResolutionChange.Invoke(resolution);
    }
    const DeviceOrientation orientation = m_readOrientation();
    // Laying the device flat keeps the last known orientation, so picking it up the same way
    // raises nothing.
    if (SaysWhichWayTheScreenFaces(orientation) && orientation != m_orientation)
    {
        m_orientation = orientation;
        OnOrientationChange.Invoke(orientation);
    }
}

} // namespace bw
