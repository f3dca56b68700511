#pragma once

#include "engine/AnimationPlayer.h"
#include "engine/Component.h"
#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/NodeRef.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"

#include <functional>

namespace bw {

class Image;
class Node;
class RectTransform;
class Text;

// Something that flies along a curve to a point of the screen and goes: a gem from the field to its counter, a
// goal from the goal popup to the header. The curve bends through a middle point that stays where it was when
// the flight began.
class FlyingGem : public Component
{
public:
    static constexpr float DEFAULT_FLY_TIME = 1.0f;

    struct Parts
    {
        // Shows the flight's picture; none for a flying text.
        Image* Icon = nullptr;
        // The text a flying goal carries; none for a flying gem.
        Text* Label = nullptr;
        // Shapes the curve; placed beside the object by its template.
        Node* MiddlePoint = nullptr;
    };

    explicit FlyingGem(Parts parts);

    // A flying gem: the icon over a soft light, with its middle point up and to the side.
    static FlyingGem& Build(Node& parent);
    // A flying target score: a bold number.
    static FlyingGem& BuildScore(Node& parent);

    // Shows sprite (when the object has an icon), waits delay seconds, then flies to targetPoint in the fly time
    // divided by speedMultiplier; on arrival runs completed and destroys the object.
    void Fly(SpritePtr sprite, RectTransform& targetPoint, std::function<void()> completed, float speedMultiplier,
        float delay);
    // The point at factor (clamped to 0 ... 1) of the quadratic curve from fromPosition through the middle point
    // to the target.
    Vec2 GetPosition(Vec2 fromPosition, float factor) const;

    RectTransform& ScreenRect() const;
    Text* Label() const { return m_label; }
    float FlyTime = DEFAULT_FLY_TIME;
    Ease SpeedCurve = Ease::InOutSine;
    // Uniform scale over the flight.
    AnimationTrack ScaleCurve;

protected:
    void OnDestroy() override;

private:
    Routine Flight(std::function<void()> completed, float duration, float delay);

    Image* m_icon;
    Text* m_label;
    Node* m_middlePoint;
    NodeRef m_targetPoint;
    NodeRef m_detachedMiddlePoint;
};

} // namespace bw
