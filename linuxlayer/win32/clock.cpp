// The Linux layer's WinMM clock: timeGetTime's milliseconds, which stand still between
// the moments a test sets, so that a frame's time is the test's choice.
#include "linuxlayer/control/clock_control.h"
#include "linuxlayer/control/trace.h"

#include <mmsystem.h>
#include <string>

namespace layer {
namespace {

DWORD& Milliseconds() {
    static DWORD milliseconds = 0;
    return milliseconds;
}

} // namespace

void SetClock(DWORD milliseconds) {
    Milliseconds() = milliseconds;
}

DWORD ClockReading() {
    return Milliseconds();
}

} // namespace layer

using namespace layer;

DWORD WINAPI timeGetTime() {
    if (Recording()) {
        Log("timeGetTime() -> " + std::to_string(Milliseconds()));
    }
    return Milliseconds();
}
