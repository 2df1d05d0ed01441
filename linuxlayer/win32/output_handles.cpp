// The Linux layer's standard error handle and debugger output: what is written to either
// is kept as text and logged as the call that wrote it.
#include "linuxlayer/control/model_errors.h"
#include "linuxlayer/control/output_handles_control.h"
#include "linuxlayer/control/trace.h"

#include <windows.h>

namespace layer {
namespace {

struct Model {
    OutputSettings settings;
    std::string standardError;
    std::string debugger;
};

// Never destroyed: the program's exit-time destructors may still write.
Model& M() {
    static auto* model = new Model;
    return *model;
}

constexpr DWORD ErrorInvalidHandle = 6;

HANDLE StandardErrorHandle() {
    static int handle;
    NameHandle(&handle, "stderr");
    return &handle;
}

} // namespace

OutputSettings& Outputs() {
    return M().settings;
}

const std::string& StandardErrorText() {
    return M().standardError;
}

const std::string& DebuggerText() {
    return M().debugger;
}

void ResetOutputs() {
    M() = Model{};
}

} // namespace layer

using namespace layer;

HANDLE WINAPI GetStdHandle(DWORD nStdHandle) {
    if (nStdHandle != STD_ERROR_HANDLE) {
        ReportModelError("GetStdHandle of standard input or output, which is not modelled");
    }
    return nStdHandle == STD_ERROR_HANDLE && M().settings.hasStandardError
               ? StandardErrorHandle()
               : nullptr;
}

BOOL WINAPI WriteFile(HANDLE hFile, LPCVOID lpBuffer, DWORD nNumberOfBytesToWrite,
                      LPDWORD lpNumberOfBytesWritten, LPOVERLAPPED /*lpOverlapped*/) {
    const bool written = hFile == StandardErrorHandle() && M().settings.hasStandardError;
    const std::string text(static_cast<const char*>(lpBuffer), nNumberOfBytesToWrite);
    if (written) {
        M().standardError += text;
    }
    if (lpNumberOfBytesWritten == nullptr) {
        ReportModelError("WriteFile without a count of the bytes written, which is not "
                         "modelled");
    } else {
        // Set before the handle is checked: a failed write wrote 0 bytes.
        *lpNumberOfBytesWritten = written ? nNumberOfBytesToWrite : 0;
    }
    if (!written) {
        SetLastError(ErrorInvalidHandle);
    }
    Log("WriteFile(" + Handle(hFile) + ", " + Quoted(text.c_str()) + ") -> " +
        std::to_string(written));
    return written ? TRUE : FALSE;
}

void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
    M().debugger += lpOutputString;
    Log("OutputDebugStringA(" + Quoted(lpOutputString) + ")");
}
