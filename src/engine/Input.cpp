/*
 * Queues pointer samples but updates position and down state at once, so those two can run ahead
 * of the drained samples.
 */
#include "engine/Input.h"

namespace bw {

void Input::Push(PointerInput input)
{
    m_pointerPosition = input.ScreenPosition;
    if (input.Action == PointerAction::Down)
        m_pointerDown = true;
    else if (input.Action == PointerAction::Up)
        m_pointerDown = false;
    m_queue.push_back(input);
}

void Input::Drain(std::vector<PointerInput>& into)
{
    into.clear();
    into.swap(m_queue);
}

} // namespace bw
