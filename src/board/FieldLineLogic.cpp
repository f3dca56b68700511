/*
 * Gathers the changes to a line within a frame into one evaluation at the frame's end.
 */
#include "board/FieldLineLogic.h"

#include "engine/Engine.h"

namespace bw {

void FieldLineLogic::Add(FieldSlot& slot)
{
    m_slots.push_back(&slot);
    m_subscriptions.Add(Subscribe(slot));
}

void FieldLineLogic::Dispose()
{
    m_subscriptions.Clear();
    // Replacing the pointer expires the weak reference in a callback still waiting for the end of
    // the frame, so an evaluation scheduled before this call does not run.
    m_lifetime = std::make_shared<FieldLineLogic*>(this);
    m_dirty = false;
}

void FieldLineLogic::ScheduleEvaluation()
{
    if (m_dirty)
        return;
    m_dirty = true;
    Engine::Current().AtEndOfFrame([lifetime = std::weak_ptr<FieldLineLogic*>(m_lifetime)] {
        if (const auto watcher = lifetime.lock())
            (*watcher)->RunEvaluation();
    });
}

void FieldLineLogic::RunEvaluation()
{
    m_dirty = false;
    Evaluate();
}

} // namespace bw
