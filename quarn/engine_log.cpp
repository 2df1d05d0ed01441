// The engine's log object EM: each line goes to standard error, when the process has
// one (Wine gives a GUI program the terminal's), and to the debugger output.
#include "platform/quarn.h"
#include "quarn/core/log_line.h"

#include <string>

QUARN_API qEngineManager EM;

namespace {

void Emit(const std::string& line) {
    const HANDLE hError = GetStdHandle(STD_ERROR_HANDLE);
    if (hError != nullptr && hError != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(hError, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    }
    OutputDebugStringA(line.c_str());
}

} // namespace

void qEngineManager::Write(const char* message) const {
    Emit(quarn::WriteLine(message));
}

void qEngineManager::Error(const char* message, long code) const {
    Emit(quarn::ErrorLine(message, code));
}
