// The text of the engine's log lines, apart from where they are written, and of the lines
// that only its log file holds.
#pragma once

#include <cstdint>
#include <string>

namespace quarn {

// The line that Write puts out: the message as it stands ("(no message)\n" for null).
std::string WriteLine(const char* message);

// The line that Error puts out: the message without its final newline, then ": ", the
// code as eight hexadecimal digits and, where known, its name, then a newline.
// "Game_Main: clear failed\n" with D3DERR_INVALIDCALL becomes
// "Game_Main: clear failed: 0x8876086C D3DERR_INVALIDCALL\n".
std::string ErrorLine(const char* message, long code);

// A moment of the local clock, to the second.
struct LocalTime {
    uint16_t year, month, day, hour, minute, second;
};

// The line that starts a run's part of the log file, with the engine's version, which a
// report of a problem needs: "== Run of 2025-03-04 14:03:22 (local time), Quarn 0.1.0 ==\n".
std::string RunHeaderLine(const LocalTime& time);

// The line that stands for a line's repeats that followed it without a break:
// "(repeated 57 more times)\n".
std::string RepeatsLine(unsigned long repeats);

// The log file's last line once it holds maxBytes or more: "quarn.log is full (1 MiB):
// nothing more is written to it until it is deleted\n".
std::string FileFullLine(const char* fileName, long maxBytes);

} // namespace quarn
