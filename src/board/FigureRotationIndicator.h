#pragma once

#include "engine/Component.h"
#include "engine/NodeRef.h"

namespace bw {

class Node;

// Marks a figure that turns when tapped: a root that keeps spinning while the indicator is enabled.
class FigureRotationIndicator : public Component
{
public:
    explicit FigureRotationIndicator(Node& rotatingRoot);

    // An indicator with a ring and a marker running round it, under parent.
    static FigureRotationIndicator& Create(Node& parent);

    // Degrees per second, clockwise.
    float RotationSpeed = 90.0f;

    // Shows the rotating root and draws the indicator above its siblings.
    void Show();
    void Hide();

    bool IsShown() const;
    // Degrees the root has turned, counter-clockwise.
    float Rotation() const;

protected:
    void Update() override;

private:
    NodeRef m_rotatingRoot;
};

} // namespace bw
