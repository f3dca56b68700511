#pragma once

#include "engine/Math.h"

#include <vector>

namespace bw {

enum class PointerAction : int
{
    Down = 0,
    Move = 1,
    Up = 2,
};

// One raw pointer sample in screen pixels (origin bottom-left, y up), queued by the backend or a test script.
struct PointerInput
{
    PointerAction Action = PointerAction::Move;
    Vec2 ScreenPosition;
    int PointerId = 0;
};

// The queue of raw pointer samples, drained by the event system at the start of each frame.
class Input
{
public:
    void Push(PointerInput input);
    void Press(Vec2 screenPosition, int pointerId = 0) { Push({PointerAction::Down, screenPosition, pointerId}); }
    void MoveTo(Vec2 screenPosition, int pointerId = 0) { Push({PointerAction::Move, screenPosition, pointerId}); }
    void Release(Vec2 screenPosition, int pointerId = 0) { Push({PointerAction::Up, screenPosition, pointerId}); }

    // Hands over the queued samples; the caller's vector is reused to avoid allocating every frame.
    void Drain(std::vector<PointerInput>& into);

    Vec2 PointerPosition() const { return m_pointerPosition; }
    bool IsPointerDown() const { return m_pointerDown; }

private:
    std::vector<PointerInput> m_queue;
    Vec2 m_pointerPosition;
    bool m_pointerDown = false;
};

} // namespace bw
