#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace bw {

// The source of real time, in seconds. The SDL backend uses the steady clock; tests and the headless runner
// advance a manual clock so that every run is exact and repeatable.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class SteadyClock final : public Clock
{
public:
    SteadyClock();
    double Now() const override;

private:
    std::chrono::steady_clock::time_point m_start;
};

class ManualClock final : public Clock
{
public:
    double Now() const override { return m_now; }
    void Advance(double seconds) { m_now += seconds; }

private:
    double m_now = 0.0;
};

// Frame timing, read by game code; the frame loop writes it at the start of every frame.
class Time
{
public:
    using LocalClock = std::function<std::chrono::system_clock::time_point()>;

    static float DeltaTime() { return static_cast<float>(s_deltaTime); }
    static float UnscaledDeltaTime() { return static_cast<float>(s_unscaledDeltaTime); }
    static double TimeSinceStart() { return s_time; }
    static double UnscaledTime() { return s_unscaledTime; }
    static double RealtimeSinceStartup();
    static std::uint64_t FrameCount() { return s_frameCount; }
    static float TimeScale() { return s_timeScale; }
    static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
    // The longest frame step the game simulates: a stall (a debugger, a slow load) does not jump animations.
    static constexpr double MAXIMUM_DELTA_TIME = 1.0 / 3.0;

    // The wall clock of the device, for quest deadlines and daily rules; replaceable in tests.
    static std::chrono::system_clock::time_point LocalNow();
    static void SetLocalClock(LocalClock clock);

private:
    friend class Engine;
    static void Reset(const Clock* clock);
    static void BeginFrame(double realNow);

    static const Clock* s_clock;
    static double s_startReal;
    static double s_lastReal;
    static double s_deltaTime;
    static double s_unscaledDeltaTime;
    static double s_time;
    static double s_unscaledTime;
    static float s_timeScale;
    static std::uint64_t s_frameCount;
    static LocalClock s_localClock;
};

} // namespace bw
