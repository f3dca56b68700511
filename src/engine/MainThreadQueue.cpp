/*
 * Swaps the pending work out under the lock and runs it unlocked, so work may post for the next
 * drain.
 */
#include "engine/MainThreadQueue.h"

namespace bw {

void MainThreadQueue::Post(std::function<void()> work)
{
    std::lock_guard lock(m_mutex);
    m_pending.push_back(std::move(work));
}

void MainThreadQueue::Drain()
{
    {
        std::lock_guard lock(m_mutex);
        m_running.swap(m_pending);
    }
    for (auto& work : m_running)
        work();
    m_running.clear();
}

} // namespace bw
