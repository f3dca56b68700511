/*
 * Turns readings of a real-time clock into the frame step and running totals that game code reads.
 * Reset binds the clock and clears the counters; each BeginFrame then measures from the reading
 * before it. The state is static, so there is one timeline for the whole program.
 */
#include "engine/Time.h"

#include <algorithm>

namespace bw {

const Clock* Time::s_clock = nullptr;
double Time::s_startReal = 0.0;
double Time::s_lastReal = 0.0;
double Time::s_deltaTime = 0.0;
double Time::s_unscaledDeltaTime = 0.0;
double Time::s_time = 0.0;
double Time::s_unscaledTime = 0.0;
float Time::s_timeScale = 1.0f;
std::uint64_t Time::s_frameCount = 0;
Time::LocalClock Time::s_localClock;

SteadyClock::SteadyClock()
    : m_start(std::chrono::steady_clock::now())
{
}

double SteadyClock::Now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

double Time::RealtimeSinceStartup()
{
    return s_clock != nullptr ? s_clock->Now() - s_startReal : 0.0;
}

std::chrono::system_clock::time_point Time::LocalNow()
{
    return s_localClock ? s_localClock() : std::chrono::system_clock::now();
}

void Time::SetLocalClock(LocalClock clock)
{
    s_localClock = std::move(clock);
}

// The first frame's step is measured from this reading. A replaced local clock stays in place.
void Time::Reset(const Clock* clock)
{
    s_clock = clock;
    s_startReal = clock != nullptr ? clock->Now() : 0.0;
    s_lastReal = s_startReal;
    s_deltaTime = 0.0;
    s_unscaledDeltaTime = 0.0;
    s_time = 0.0;
    s_unscaledTime = 0.0;
    s_timeScale = 1.0f;
    s_frameCount = 0;
}

void Time::BeginFrame(double realNow)
{
    const double step = std::clamp(realNow - s_lastReal, 0.0, MAXIMUM_DELTA_TIME);
    // Keeps the unclamped time, so a 2 s stall adds 1/3 s once and the rest is not made up later.
    s_lastReal = realNow;
    s_unscaledDeltaTime = step;
    s_deltaTime = step * static_cast<double>(s_timeScale);
    s_unscaledTime += s_unscaledDeltaTime;
    s_time += s_deltaTime;
    ++s_frameCount;
}

} // namespace bw
