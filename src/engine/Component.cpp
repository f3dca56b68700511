/*
 * Turns changes of the enabled flag or the node's active state into OnEnable and OnDisable calls,
 * and hands routines to the node.
 */
#include "engine/Component.h"

#include "engine/Node.h"
#include "engine/Routine.h"

namespace bw {

RectTransform& Component::Transform() const
{
    return m_node->Transform();
}

void Component::SetEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    RefreshEnabledState();
}

bool Component::IsActiveAndEnabled() const
{
    return m_enabled && m_node != nullptr && m_node->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine)
{
    return m_node->StartRoutine(std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle)
{
    m_node->StopRoutine(handle);
}

void Component::RefreshEnabledState()
{
    const bool shouldBeEnabled = IsActiveAndEnabled();
    if (shouldBeEnabled == m_enabledNotified)
        return;
    // Stored before the callback, so a SetEnabled call made inside OnEnable or OnDisable is
    // compared with the new state.
    m_enabledNotified = shouldBeEnabled;
    if (shouldBeEnabled)
        OnEnable();
    else
        OnDisable();
}

} // namespace bw
