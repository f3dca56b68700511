#include "persistence/PackedDateTime.h"

#include <ctime>

namespace bw {

namespace {

using TimePoint = PackedDateTime::TimePoint;
using Ticks = PackedDateTime::Ticks;

constexpr int KIND_SHIFT = 62;
constexpr std::uint64_t TICKS_MASK = (std::uint64_t{1} << KIND_SHIFT) - 1;
constexpr std::uint64_t LOCAL_BIT = std::uint64_t{1} << 63;
// Ticks of 9999-12-31 23:59:59.9999999; a local value above it was wrapped from a negative count.
constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;
constexpr std::int64_t TICKS_CEILING = std::int64_t{1} << KIND_SHIFT;
constexpr std::int64_t TICKS_PER_SECOND = Ticks::period::den;

// Ticks counted from 1970-01-01 UTC, clamped to what the clock can hold.
TimePoint FromUnixTicks(std::int64_t ticks)
{
    constexpr std::int64_t earliest = std::chrono::duration_cast<Ticks>(TimePoint::duration::min()).count() + 1;
    constexpr std::int64_t latest = std::chrono::duration_cast<Ticks>(TimePoint::duration::max()).count() - 1;
    if (ticks <= earliest)
        return TimePoint::min();
    if (ticks >= latest)
        return TimePoint::max();
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(Ticks(ticks)));
}

// The offset from UTC of the current time zone at the given instant, in ticks.
std::int64_t LocalOffsetTicks(std::int64_t unixTicks)
{
    // Picks up a time zone changed since the last call.
    tzset();
    const std::time_t seconds = static_cast<std::time_t>(unixTicks / TICKS_PER_SECOND);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr)
        return 0;
    return static_cast<std::int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

// The instant at which the local clock shows the given wall time; the offset is looked up twice so that a
// wall time near a daylight-saving change takes the offset in force at the instant itself.
std::int64_t WallTicksToUnixTicks(std::int64_t wallTicks)
{
    const std::int64_t first = wallTicks - LocalOffsetTicks(wallTicks);
    return wallTicks - LocalOffsetTicks(first);
}

} // namespace

std::int64_t PackedDateTime::Pack(TimePoint time)
{
    const std::int64_t ticks = std::chrono::floor<Ticks>(time.time_since_epoch()).count() + UNIX_EPOCH_TICKS;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | LOCAL_BIT);
}

PackedDateTime::TimePoint PackedDateTime::Unpack(std::int64_t packed)
{
    std::int64_t ticks = TicksOf(packed);
    switch (KindOf(packed))
    {
    case Kind::Local:
        if (ticks > MAX_TICKS)
            ticks -= TICKS_CEILING;
        return FromUnixTicks(ticks - UNIX_EPOCH_TICKS);
    case Kind::Utc:
        return FromUnixTicks(ticks - UNIX_EPOCH_TICKS);
    case Kind::Unspecified:
        break;
    }
    const std::int64_t wallTicks = ticks - UNIX_EPOCH_TICKS;
    const TimePoint asUtc = FromUnixTicks(wallTicks);
    // Beyond the clock's range no time zone brings the value back into it.
    if (asUtc == TimePoint::min() || asUtc == TimePoint::max())
        return asUtc;
    return FromUnixTicks(WallTicksToUnixTicks(wallTicks));
}

PackedDateTime::Kind PackedDateTime::KindOf(std::int64_t packed)
{
    const std::uint64_t bits = static_cast<std::uint64_t>(packed);
    // Both kinds with the top bit set are local times.
    if ((bits & LOCAL_BIT) != 0)
        return Kind::Local;
    return (bits >> KIND_SHIFT) != 0 ? Kind::Utc : Kind::Unspecified;
}

std::int64_t PackedDateTime::TicksOf(std::int64_t packed)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(packed) & TICKS_MASK);
}

} // namespace bw
