// Control of the Linux layer's WinMM clock, for tests: the milliseconds that timeGetTime
// answers, which move only when a test moves them.
#pragma once

#include <windows.h>

namespace layer {

// What timeGetTime returns from now on.
void SetClock(DWORD milliseconds);
// What timeGetTime returns now, without a trace line: the time of a posted message.
DWORD ClockReading();

} // namespace layer
