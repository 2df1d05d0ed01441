// Formats the engine's log lines: Write passes its message through, Error appends the
// code so that a failing call can be told from the line alone; the log file's own lines
// say when a run began, how often a line came again and that the file is full.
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

std::string RunHeaderLine(const LocalTime& time) {
    char text[96];
    std::snprintf(text, sizeof text,
                  "== Run of %04u-%02u-%02u %02u:%02u:%02u (local time), Quarn %s ==\n",
                  unsigned{time.year}, unsigned{time.month}, unsigned{time.day},
                  unsigned{time.hour}, unsigned{time.minute}, unsigned{time.second},
                  QUARN_VERSION);
    return text;
}

std::string RepeatsLine(unsigned long repeats) {
    return "(repeated " + std::to_string(repeats) +
           (repeats == 1 ? " more time)\n" : " more times)\n");
}

std::string FileFullLine(const char* fileName, long maxBytes) {
    constexpr long MiB = 1L << 20;
    const std::string limit = maxBytes % MiB == 0 ? std::to_string(maxBytes / MiB) + " MiB"
                                                  : std::to_string(maxBytes) + " bytes";
    return std::string(fileName) + " is full (" + limit +
           "): nothing more is written to it until it is deleted\n";
}

} // namespace quarn
