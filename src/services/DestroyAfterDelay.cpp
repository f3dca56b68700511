/*
 * Adds up frame time and destroys the node once the delay is reached.
 */
#include "services/DestroyAfterDelay.h"

#include "engine/Node.h"
#include "engine/Time.h"

namespace bw {

void DestroyAfterDelay::Update()
{
    m_elapsed += Time::DeltaTime();
    if (m_elapsed >= m_delay)
        GetNode().Destroy();
}

} // namespace bw
