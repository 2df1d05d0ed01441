// The record of what the program does through the Linux layer: one text line per call, in
// call order, such as "PostMessageA(hwnd:1, WM_CLOSE, 0x0, 0x0) -> 1". Lines are kept in
// memory from the first static constructor on and, once a sink is set, also written to it
// the moment they are logged, so that another process sees even the lines of a process's
// exit-time destructors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace layer {

void Log(const std::string& line);

// Recording is on from the start. Turned off, Log keeps nothing, and the calls that a
// frame loop makes every turn (PeekMessageA finding no message, timeGetTime, BindTexture)
// do not even make their lines: the benchmarks and the allocation test then measure the
// program's own time and allocations, not the layer's bookkeeping.
void SetRecording(bool on);
bool Recording();
// Every line logged in this process so far.
const std::vector<std::string>& Events();
// From now on each line also goes, newline-terminated, to the file descriptor fd.
void SendEventsTo(int fd);

// How values appear in the lines.
std::string Hex(uint64_t value);
std::string Pointer(const void* p);   // "null" or hexadecimal
std::string Quoted(const char* text); // C-style escapes, so "\n" stays on its line
std::string Float(float value);       // enough digits to read the same float back

// Handles the layer made print by the name it gave them (e.g. "hwnd:1").
void NameHandle(const void* handle, const std::string& name);
std::string Handle(const void* handle);

} // namespace layer
