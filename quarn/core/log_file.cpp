// The engine's log file: a run's header, repeats counted instead of written, and a size
// limit, in text mode so that the file has the line ends that Notepad shows.
#include "quarn/core/log_file.h"

#include "quarn/core/log_line.h"

#include <cstdio>
#include <utility>

namespace quarn {

LogFile::LogFile(std::string path, long maxBytes, std::function<std::string()> runHeader)
    : m_path(std::move(path)), m_maxBytes(maxBytes), m_runHeader(std::move(runHeader)) {}

void LogFile::Add(const std::string& line) {
    if (!m_lastLine.empty() && line == m_lastLine) {
        ++m_repeats;
        return;
    }
    EndRepeats();
    m_lastLine = line;
    m_lastLineWritten = Append(line);
}

// A line that did not reach the file (a full one, or none to be had) is still counted, so
// that its repeats open no file, but its count stays untold.
void LogFile::EndRepeats() {
    if (m_repeats > 0 && m_lastLineWritten) {
        Append(RepeatsLine(m_repeats));
    }
    m_repeats = 0;
    m_lastLine.clear();
}

// The file is asked for its size each time: another run of the program may write to it
// too, and a user may delete it while the program runs, which then begins the new file
// with the header. A size that the C library cannot tell (past 2 GiB on 32-bit Windows)
// counts as full.
bool LogFile::Append(const std::string& text) {
    std::FILE* file = std::fopen(m_path.c_str(), "a");
    if (file == nullptr) {
        return false; // a read-only folder: the other outputs still have the line
    }
    std::fseek(file, 0, SEEK_END);
    const long size = std::ftell(file);
    const bool written = size >= 0 && size < m_maxBytes;
    if (written) {
        const std::string lines = m_headerWritten && size > 0 ? text : m_runHeader() + text;
        std::fwrite(lines.data(), 1, lines.size(), file);
        m_headerWritten = true;
        const long after = std::ftell(file);
        if (after < 0 || after >= m_maxBytes) {
            // A later line, of this run or another, finds the file full and leaves it as
            // it is, so this stays its last line.
            const std::string full = FileFullLine(m_path.c_str(), m_maxBytes);
            std::fwrite(full.data(), 1, full.size(), file);
        }
    }
    std::fclose(file);
    return written;
}

} // namespace quarn
