#pragma once

#include "engine/Component.h"
#include "engine/Routine.h"

#include <functional>
#include <string>
#include <vector>

namespace bw {

class AnimationPlayer;
class ChestRewardItemView;

// An opening chest: plays the animation made for the number of rewards and reports when it has finished.
class ChestRewardView : public Component
{
public:
    ChestRewardView(std::vector<ChestRewardItemView*> items, AnimationPlayer& animation, std::string animationPrefix = "");

    // Plays the clip named the prefix followed by count, then calls onAnimationFinished when given.
    void Show(int count, std::function<void()> onAnimationFinished = {});

    const std::vector<ChestRewardItemView*>& Items() const { return m_items; }

private:
    Routine PlayAndWait(std::string clipName, std::function<void()> onAnimationFinished);

    std::vector<ChestRewardItemView*> m_items;
    AnimationPlayer* m_animation;
    std::string m_animationPrefix;
};

} // namespace bw
