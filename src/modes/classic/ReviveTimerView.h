#pragma once

#include "engine/Component.h"

#include <functional>

namespace bw {

class Node;
class Text;

// The revive offer's countdown: shows the ticks left and calls back once when they have run out. Its countdown
// animation calls OnDecreaseTimer at every tick.
class ReviveTimerView : public Component
{
public:
    // Seconds from one tick of the countdown animation to the next.
    static constexpr float TICK_INTERVAL = 1.0f;

    explicit ReviveTimerView(Text& label) : m_label(&label) {}

    void Initialize(int timerValue, std::function<void()> completeCallback);
    // While paused the ticks change nothing.
    void SetPauseState(bool isPaused) { m_paused = isPaused; }
    void OnDecreaseTimer();

    int Value() const { return m_value; }

    // A round dial with the number, ticking by its own animation.
    static ReviveTimerView& Build(Node& parent);

private:
    void ShowValue();

    Text* m_label;
    int m_value = 0;
    std::function<void()> m_onComplete;
    bool m_paused = false;
};

} // namespace bw
