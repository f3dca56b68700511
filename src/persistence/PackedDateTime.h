#pragma once

#include <chrono>
#include <cstdint>

namespace bw {

// The stored form of a date-time: one 64-bit integer whose two top bits give the kind of time and whose lower
// 62 bits count 100-nanosecond ticks since 0001-01-01 00:00:00. The game stores local times, which are kept as
// the ticks of the instant in UTC, so a value means the same moment whatever time zone reads it.
class PackedDateTime
{
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

    enum class Kind : int
    {
        Unspecified = 0,
        Utc = 1,
        Local = 2,
    };

    static constexpr std::int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;

    // A local time, packed as kind Local with the ticks of the instant in UTC.
    static std::int64_t Pack(TimePoint time);
    // Local and UTC values name an instant; an unspecified value is a wall-clock time of the current time zone.
    // A time outside the clock's range (0 is 0001-01-01) reads as the clock's earliest or latest instant.
    static TimePoint Unpack(std::int64_t packed);

    static Kind KindOf(std::int64_t packed);
    static std::int64_t TicksOf(std::int64_t packed);
};

} // namespace bw
