/*
 * Moves a star along a curve in a routine started by Fly, placing and scaling it each frame, then
 * runs the callback and destroys the star's node.
 */
#include "menu/FlyingStar.h"

#include "engine/Node.h"
#include "engine/Time.h"

#include <algorithm>

namespace bw {

FlyingStar::FlyingStar(Parts parts)
    : m_parts(std::move(parts))
{
}

void FlyingStar::Fly(std::function<void()> completed)
{
    if (m_parts.TrailRoot != nullptr)
        m_parts.TrailRoot->SetActive(true);
    StartRoutine(Flight(std::move(completed)));
}

Vec2 FlyingStar::GetPosition(Vec2 fromPosition, float factor) const
{
    return QuadraticBezier(fromPosition, m_parts.Middle->Transform().WorldPosition(),
        m_parts.Target->Transform().WorldPosition(), std::clamp(factor, 0.0f, 1.0f));
}

Routine FlyingStar::Flight(std::function<void()> completed)
{
    // The start is taken once, while the middle and target are read anew each frame, so the path
    // follows them if they move.
    const Vec2 from = ScreenRect().WorldPosition();
    float timer = 0.0f;
    while (timer < m_parts.FlyTime)
    {
        timer += Time::DeltaTime();
        const float t = m_parts.FlyTime > 0.0f ? timer / m_parts.FlyTime : 1.0f;
        ScreenRect().SetWorldPosition(GetPosition(from, m_parts.SpeedCurve.Evaluate(t)));
        ScreenRect().SetLocalScale(m_parts.ScaleCurve.Evaluate(t));
        co_await NextFrame();
    }
    // The callback comes first, since the node goes next.
    if (completed)
        completed();
    GetNode().Destroy();
}

} // namespace bw
