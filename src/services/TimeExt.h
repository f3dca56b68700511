#pragma once

#include <chrono>
#include <string>

namespace bw {

class TimeExt
{
public:
    static constexpr const char* DAY_KEY = "timer_dayShort";
    static constexpr const char* HOUR_KEY = "timer_hourShort";
    static constexpr const char* MINUTE_KEY = "timer_minuteShort";
    static constexpr const char* SECOND_KEY = "timer_secondShort";

    // The two largest units from the first one that is not zero, each with its localised suffix ("2d 5h",
    // "3h 7m", "45s"); the second is left out when it is zero ("2d"). Zero gives "0s". With ignoreDays the
    // hours run past 23 instead ("26h"). A negative span counts as zero.
    static std::string ToString2Digits(std::chrono::seconds span, bool ignoreDays);
};

} // namespace bw
