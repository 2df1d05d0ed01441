// The Linux layer's GetLocalTime: the host's local time to the millisecond, or the moment
// a test fixed, each with the day of the week that Windows fills in beside the date.
#include "linuxlayer/control/local_time_control.h"
#include "linuxlayer/control/trace.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>
#include <windows.h>

namespace layer {
namespace {

// Empty while the host's clock is followed; a value here overrides it until ResetLocalTime.
std::optional<LocalDateTime>& Fixed() {
    static std::optional<LocalDateTime> fixed;
    return fixed;
}

// tm counts years from 1900 and months from 0, hence the two corrections. Nanoseconds are cut, not
// rounded, to milliseconds: 987654321 gives 987.
LocalDateTime HostLocalTime() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900,
            local.tm_mon + 1,
            local.tm_mday,
            local.tm_hour,
            local.tm_min,
            local.tm_sec,
            static_cast<int>(now.tv_nsec / 1000000)};
}

// Goes through the day count of sys_days, so the weekday follows from the date even when a test
// fixed it. The encoding runs from 0 for Sunday to 6 for Saturday, as SYSTEMTIME expects:
// 2024-02-29 gives 4, a Thursday.
WORD DayOfWeek(const LocalDateTime& t) {
    const std::chrono::year_month_day date{std::chrono::year(t.year),
                                           std::chrono::month(static_cast<unsigned>(t.month)),
                                           std::chrono::day(static_cast<unsigned>(t.day))};
    return static_cast<WORD>(std::chrono::weekday(std::chrono::sys_days(date)).c_encoding());
}

} // namespace

void FixLocalTime(const LocalDateTime& time) {
    Fixed() = time;
}

void ResetLocalTime() {
    Fixed().reset();
}

} // namespace layer

using namespace layer;

void WINAPI GetLocalTime(LPSYSTEMTIME lpSystemTime) {
    // The argument of value_or is evaluated either way, so the host's clock is read even when a
    // fixed time wins.
    const LocalDateTime t = Fixed().value_or(HostLocalTime());
    *lpSystemTime = {static_cast<WORD>(t.year),
                     static_cast<WORD>(t.month),
                     DayOfWeek(t),
                     static_cast<WORD>(t.day),
                     static_cast<WORD>(t.hour),
                     static_cast<WORD>(t.minute),
                     static_cast<WORD>(t.second),
                     static_cast<WORD>(t.milliseconds)};
    // A four-digit year makes 23 characters and the terminator, which fits.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month,
                  t.day, t.hour, t.minute, t.second, t.milliseconds);
    Log(std::string("GetLocalTime() -> ") + text);
}
