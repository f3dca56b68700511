/*
 * Turns a time span into a short text of at most two neighbouring units, each a number followed
 * directly by its translated unit name. The span is split into four amounts, largest first, and
 * the text starts at the first that is not zero.
 */
#include "services/TimeExt.h"

#include "services/StringExtensions.h"

#include <algorithm>
#include <array>

namespace bw {

namespace {

struct TimeUnit
{
    const char* Key;
    long long Amount;
};

std::array<TimeUnit, 4> UnitsOf(std::chrono::seconds span, bool ignoreDays)
{
    using namespace std::chrono;
    // A negative span counts as zero, so an expired countdown reads as 0 seconds.
    const seconds whole = std::max(span, seconds::zero());
    const long long totalHours = duration_cast<hours>(whole).count();
    const long long day = ignoreDays ? 0 : duration_cast<days>(whole).count();
    // Without days the hours are not wrapped: 90000 seconds give 25 hours instead of 1 day and 1
    // hour.
    const long long hour = ignoreDays ? totalHours : totalHours % 24;
    const long long minute = duration_cast<minutes>(whole).count() % 60;
    const long long second = whole.count() % 60;
    return {{{TimeExt::DAY_KEY, day}, {TimeExt::HOUR_KEY, hour}, {TimeExt::MINUTE_KEY, minute},
        {TimeExt::SECOND_KEY, second}}};
}

} // namespace

std::string TimeExt::ToString2Digits(std::chrono::seconds span, bool ignoreDays)
{
    std::string text;
    bool started = false;
    for (const TimeUnit& unit : UnitsOf(span, ignoreDays))
    {
        if (unit.Amount != 0)
        {
            if (!text.empty())
                text += ' ';
            text += std::to_string(unit.Amount) + StringExtensions::Translate(unit.Key);
        }
        // The unit right after the first non-zero one ends the text, shown or not.
        if (started)
            break;
        // For 3605 seconds the hour sets this, the zero minute then ends the loop, and the 5
        // seconds are dropped: just 1 hour is shown.
        started = unit.Amount != 0;
    }
    if (text.empty())
        return "0" + StringExtensions::Translate(SECOND_KEY);
    return text;
}

} // namespace bw
