#pragma once

#include "engine/Component.h"

namespace bw {

class AnimationPlayer;
class Node;
class Text;

// The "xN" label of a running combo. Pooled: each spawn is initialised again.
class ComboEffect : public Component
{
public:
    static constexpr const char* TEMPLATE_PATH = "Effects/ComboEffect";
    static constexpr float LENGTH = 0.7f;

    ComboEffect(Text& label, AnimationPlayer& animation);

    // The template registered under TEMPLATE_PATH.
    static Node& Build(Node& parent);

    // Shows "x" followed by comboNumber and plays the animation from its start.
    void Initialize(int comboNumber);

    // From Initialize until the animation has stopped, as seen once per frame.
    bool InProgress() const { return m_inProgress; }

protected:
    void Update() override;

private:
    Text* m_label;
    AnimationPlayer* m_animation;
    bool m_inProgress = false;
};

} // namespace bw
