/*
 * Passes the optional preset on to the shared manager when one was given.
 */
#include "services/VibrateAnimationEvent.h"

#include "services/VibrationsManager.h"

namespace bw {

void VibrateAnimationEvent::OnVibrate() const
{
    if (m_type)
        VibrationsManager::TryVibrate(*m_type);
}

} // namespace bw
