#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace bw {

// Work posted from any thread, run on the main thread at the start of the next frame in posting order.
class MainThreadQueue
{
public:
    void Post(std::function<void()> work);
    void Drain();

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_pending;
    std::vector<std::function<void()>> m_running;
};

} // namespace bw
