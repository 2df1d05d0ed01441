// Control of the Linux layer's local clock, for tests. GetLocalTime answers the host's
// local time, as Windows answers its own, until a test fixes the moment it answers.
#pragma once

namespace layer {

struct LocalDateTime {
    int year, month, day, hour, minute, second, milliseconds;
};
// GetLocalTime answers this moment from now on, with the day of the week of its date.
void FixLocalTime(const LocalDateTime& time);
// GetLocalTime answers the host's clock again.
void ResetLocalTime();

} // namespace layer
