// The text of the engine's log lines, apart from where they are written.
#pragma once

#include <string>

namespace quarn {

// The line that Write puts out: the message as it stands ("(no message)\n" for null).
std::string WriteLine(const char* message);

// The line that Error puts out: the message without its final newline, then ": ", the
// code as eight hexadecimal digits and, where known, its name, then a newline.
// "Game_Main: clear failed\n" with D3DERR_INVALIDCALL becomes
// "Game_Main: clear failed: 0x8876086C D3DERR_INVALIDCALL\n".
std::string ErrorLine(const char* message, long code);

} // namespace quarn
