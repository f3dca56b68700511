/*
 * Checks how a moment is packed into 64 bits, with a kind in the top two bits and ticks below, and
 * how it is read back. The tests switch the process's time zone, because local and unspecified
 * times depend on it, and compare against one fixed instant. Expected values are assembled here
 * from the bit layout, independently of Pack. The last test covers values the clock cannot
 * represent.
 */
#include "persistence/PackedDateTime.h"
#include "persistence/UserData.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace bw {
namespace {

using namespace std::chrono_literals;
using TimePoint = PackedDateTime::TimePoint;

// A tick is 100 nanoseconds.
constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
// Sets bit 63, so a packed local time is negative when seen as a signed number; the UTC kind sets
// bit 62. Unsigned arithmetic keeps these shifts well defined.
constexpr std::uint64_t LOCAL_KIND = std::uint64_t{2} << 62;
constexpr std::uint64_t UTC_KIND = std::uint64_t{1} << 62;

// 2024-05-01 09:00:00 UTC.
constexpr std::int64_t INSTANT_UNIX_SECONDS = 1'714'554'000;
const TimePoint INSTANT = TimePoint(std::chrono::seconds(INSTANT_UNIX_SECONDS));
constexpr std::int64_t INSTANT_TICKS = PackedDateTime::UNIX_EPOCH_TICKS + INSTANT_UNIX_SECONDS * TICKS_PER_SECOND;

// The ticks must be non-negative and below 2^62, or they would run into the kind bits.
std::int64_t WithKind(std::uint64_t kind, std::int64_t ticks)
{
    return static_cast<std::int64_t>(kind | static_cast<std::uint64_t>(ticks));
}

// Runs each test in a time zone of its choosing and puts the process's zone back afterwards.
class PackedDateTimeTest : public ::testing::Test
{
protected:
    PackedDateTimeTest()
    {
        // Copied into a string because later setenv calls may invalidate the pointer from getenv.
        // An empty optional records that the variable was not set at all.
        if (const char* zone = getenv("TZ"))
            m_savedZone = zone;
    }
    ~PackedDateTimeTest() override
    {
        if (m_savedZone)
            setenv("TZ", m_savedZone->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

    // POSIX zone names count west as positive: "UTC-3" is three hours ahead of UTC.
    static void UseZone(const char* zone)
    {
        setenv("TZ", zone, 1);
        // localtime_r need not look at TZ again by itself, so the change is announced here.
        tzset();
    }

    // Depends on the zone in force at the time of the call, which lets a test confirm that UseZone
    // worked.
    static int LocalHour(TimePoint time)
    {
        const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
        std::tm local{};
        localtime_r(&seconds, &local);
        return local.tm_hour;
    }

private:
    std::optional<std::string> m_savedZone;
};

TEST_F(PackedDateTimeTest, ALocalTimeIsPackedAsKindLocalWithTheTicksOfItsInstantInUtc)
{
    UseZone("UTC-3");
    ASSERT_EQ(LocalHour(INSTANT), 12) << "12:00 local is 09:00 UTC";

    const std::int64_t packed = PackedDateTime::Pack(INSTANT);

    EXPECT_EQ(packed, WithKind(LOCAL_KIND, INSTANT_TICKS));
    EXPECT_EQ(PackedDateTime::KindOf(packed), PackedDateTime::Kind::Local);
    EXPECT_EQ(PackedDateTime::TicksOf(packed), INSTANT_TICKS);
}

TEST_F(PackedDateTimeTest, AnExpiryTimeReadsBackAsTheSameMomentInAnotherTimeZone)
{
    UseZone("UTC-3");
    UserData record;
    // 1,234,567 ns is 12,345 whole ticks and 67 ns; the remainder is lost in packing, which leaves
    // 1,234,500 ns.
    record.SetCurrentQuestExpireTime(INSTANT + 1234567ns);
    const std::string stored = record.ToJson();

    UseZone("UTC+5");
    const std::unique_ptr<UserData> reread = UserData::FromJson(stored);

    EXPECT_EQ(reread->CurrentQuestExpireTime(), INSTANT + 1234500ns) << "kept to the tick";
    EXPECT_EQ(LocalHour(reread->CurrentQuestExpireTime()), 4) << "shown as the local time of the new zone";
}

TEST_F(PackedDateTimeTest, EachKindReadsAsItsInstant)
{
    UseZone("UTC-3");
    struct Case
    {
        const char* Name;
        std::int64_t Packed;
        TimePoint Expected;
    };
    // Local and UTC values both carry UTC ticks and read alike in any zone; only the unspecified
    // kind is shifted by the zone's offset.
    const Case cases[] = {
        {"local", WithKind(LOCAL_KIND, INSTANT_TICKS), INSTANT},
        {"local, both top bits", WithKind(LOCAL_KIND | UTC_KIND, INSTANT_TICKS), INSTANT},
        {"utc", WithKind(UTC_KIND, INSTANT_TICKS), INSTANT},
        // An unspecified time is the wall clock of the current zone: 09:00 there is 06:00 UTC.
        {"unspecified", INSTANT_TICKS, INSTANT - 3h},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(PackedDateTime::Unpack(entry.Packed), entry.Expected) << entry.Name;
}

TEST_F(PackedDateTimeTest, TimesBeyondTheClockReadAsItsEarliestOrLatestInstant)
{
    UseZone("UTC-3");
    const std::int64_t maxTicks = 3'155'378'975'999'999'999;
    // One second before tick 0, wrapped into 62 bits: -10,000,000 becomes 2^62 - 10,000,000. This
    // lies above maxTicks, so it can be told from a real late date and read as the earliest
    // instant instead of the latest.
    const std::int64_t wrappedNegative = (std::int64_t{1} << 62) - TICKS_PER_SECOND;

    EXPECT_EQ(PackedDateTime::Unpack(0), TimePoint::min()) << "the new-record value is year 1";
    // A record that never had an expiry set therefore counts as long past, not as still running.
    EXPECT_LT(UserData().CurrentQuestExpireTime(), INSTANT);
    EXPECT_EQ(PackedDateTime::Unpack(WithKind(LOCAL_KIND, wrappedNegative)), TimePoint::min());
    EXPECT_EQ(PackedDateTime::Unpack(WithKind(UTC_KIND, maxTicks)), TimePoint::max());
    EXPECT_EQ(PackedDateTime::Unpack(maxTicks), TimePoint::max());
}

} // namespace
} // namespace bw
