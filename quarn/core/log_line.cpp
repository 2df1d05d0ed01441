// Formats the engine's log lines: Write passes its message through, Error appends the
// code so that a failing call can be told from the line alone.
#include "quarn/core/log_line.h"

#include "quarn/core/error_names.h"

#include <cstdint>
#include <cstdio>

namespace quarn {

std::string WriteLine(const char* message) {
    return message != nullptr ? std::string(message) : std::string("(no message)\n");
}

std::string ErrorLine(const char* message, long code) {
    std::string line = WriteLine(message);
    if (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08X",
                  static_cast<unsigned>(static_cast<uint32_t>(code)));
    line += ": ";
    line += hex;
    if (const char* name = ResultName(code)) {
        line += ' ';
        line += name;
    }
    line += '\n';
    return line;
}

} // namespace quarn
