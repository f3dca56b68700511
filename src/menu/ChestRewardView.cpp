/*
 * Starts a routine that plays the clip for a number of rewards, waits frame by frame until the
 * player stops, and then runs the callback.
 */
#include "menu/ChestRewardView.h"

#include "engine/AnimationPlayer.h"

namespace bw {

ChestRewardView::ChestRewardView(
    std::vector<ChestRewardItemView*> items, AnimationPlayer& animation, std::string animationPrefix)
    : m_items(std::move(items))
    , m_animation(&animation)
    , m_animationPrefix(std::move(animationPrefix))
{
}

// With the prefix "Open", a count of 3 plays the clip "Open3".
void ChestRewardView::Show(int count, std::function<void()> onAnimationFinished)
{
    StartRoutine(PlayAndWait(m_animationPrefix + std::to_string(count), std::move(onAnimationFinished)));
}

Routine ChestRewardView::PlayAndWait(std::string clipName, std::function<void()> onAnimationFinished)
{
    m_animation->Play(clipName);
    while (m_animation->IsPlaying())
        co_await NextFrame();
    if (onAnimationFinished)
        onAnimationFinished();
}

} // namespace bw
