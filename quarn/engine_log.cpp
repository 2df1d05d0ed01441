// The engine's log object EM: each line goes to standard error, when the process has
// one (Wine gives a GUI program the terminal's), to the debugger output, and to the file
// "quarn.log" in the working directory, where a user who started the program from
// Explorer, and so has neither, finds it. The file is opened for each line, so a run
// that logs nothing makes none, and a run that ends abruptly still leaves its lines. It is
// written in text mode, with the line ends that Notepad shows.
#include "platform/quarn.h"
#include "quarn/core/log_line.h"

#include <cstdio>
#include <string>

QUARN_API qEngineManager EM;

namespace {

constexpr const char* kLogFileName = "quarn.log";

void AppendToLogFile(const std::string& line) {
    std::FILE* file = std::fopen(kLogFileName, "a");
    if (file == nullptr) {
        return; // a read-only folder: the other two outputs still have the line
    }
    std::fwrite(line.data(), 1, line.size(), file);
    std::fclose(file);
}

void Emit(const std::string& line) {
    const HANDLE hError = GetStdHandle(STD_ERROR_HANDLE);
    if (hError != nullptr && hError != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(hError, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    OutputDebugStringA(line.c_str());
    AppendToLogFile(line);
}

} // namespace

void qEngineManager::Write(const char* message) const {
    Emit(quarn::WriteLine(message));
}

void qEngineManager::Error(const char* message, long code) const {
    Emit(quarn::ErrorLine(message, code));
}
