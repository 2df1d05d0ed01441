// The engine's log object EM: each line goes to standard error, when the process has
// one (Wine gives a GUI program the terminal's), to the debugger output, and to the file
// "quarn.log" in the working directory, where a user who started the program from
// Explorer, and so has neither, finds it. The first two get every line as it is logged;
// the file is kept readable for that user (quarn/core/log_file.h): each run's part starts
// with the local time, repeats are counted, and it stops growing at 1 MiB.
#include "quarn/engine_log.h"

#include "platform/quarn.h"
#include "quarn/core/log_file.h"
#include "quarn/core/log_line.h"

#include <string>

QUARN_API qEngineManager EM;

namespace {

constexpr const char* LogFileName = "quarn.log";
constexpr long MaxLogFileBytes = 1L << 20;

std::string RunHeader() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return quarn::RunHeaderLine(
        {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond});
}

// Never destroyed: the program's exit-time destructors still log.
quarn::LogFile& File() {
    static auto* file = new quarn::LogFile(LogFileName, MaxLogFileBytes, RunHeader);
    return *file;
}

void Emit(const std::string& line) {
    const HANDLE hError = GetStdHandle(STD_ERROR_HANDLE);
    if (hError != nullptr && hError != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(hError, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    OutputDebugStringA(line.c_str());
    File().Add(line);
}

} // namespace

void qEngineManager::Write(const char* message) const {
    Emit(quarn::WriteLine(message));
}

void qEngineManager::Error(const char* message, long code) const {
    Emit(quarn::ErrorLine(message, code));
}

namespace quarn {

void EndLogRepeats() {
    File().EndRepeats();
}

} // namespace quarn
