#pragma once

#include "engine/AnimationPlayer.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

#include <functional>

namespace bw {

class Node;

// A star that flies along a curve through a middle point to a counter and is gone on arrival.
class FlyingStar : public Component
{
public:
    static constexpr float DEFAULT_FLY_TIME = 1.0f;

    struct Parts
    {
        Node* Target = nullptr;
        Node* Middle = nullptr;
        Node* TrailRoot = nullptr;
        AnimationPlayer* Animation = nullptr;
        float FlyTime = DEFAULT_FLY_TIME;
        // Progress along the path and scale, by the flight's progress from 0 to 1.
        AnimationTrack SpeedCurve;
        AnimationTrack ScaleCurve;
    };

    explicit FlyingStar(Parts parts);

    RectTransform& ScreenRect() const { return Transform(); }

    void Fly(std::function<void()> completed = {});
    // The point at factor f (limited to 0 to 1) of the curve from the start through the middle to the target.
    Vec2 GetPosition(Vec2 fromPosition, float factor) const;

private:
    Routine Flight(std::function<void()> completed);

    Parts m_parts;
};

} // namespace bw
