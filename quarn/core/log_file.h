// What the engine's log file keeps of the lines logged, so that a user can read it: each
// run's part starts with the time, a line that comes again without a break is written
// once with the count of its repeats, and the file stops growing at a size limit.
#pragma once

#include <functional>
#include <string>

namespace quarn {

class LogFile {
public:
    // runHeader gives the line that starts this run's part of the file, asked for when
    // the run's first line goes in, or the first line of a file made anew since: a run
    // that logs nothing writes no file.
    LogFile(std::string path, long maxBytes, std::function<std::string()> runHeader);

    // Appends the line, opening the file for it and closing it again, so that a run that
    // ends abruptly leaves what it had written. A repeat of the line before is counted
    // instead, without opening the file; the count goes in before the next different
    // line, or at EndRepeats.
    // Once the file holds maxBytes or more, the line that took it there is followed by
    // one saying that the file is full, and nothing more goes in, in this run or later.
    // Where the file cannot be opened, the line is lost to it.
    void Add(const std::string& line);
    // Writes the count of the last line's repeats, if it came again, and forgets the line:
    // the engine calls it as it shuts down.
    void EndRepeats();

private:
    bool Append(const std::string& text);

    std::string m_path;
    long m_maxBytes;
    std::function<std::string()> m_runHeader;
    bool m_headerWritten = false;
    std::string m_lastLine; // the last line added, while it repeats
    bool m_lastLineWritten = false;
    unsigned long m_repeats = 0;
};

} // namespace quarn
