// The Linux layer's standard error handle and debugger output: what is written to either
// is kept as text and logged as the call that wrote it.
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
    if (lpNumberOfBytesWritten != nullptr) {
        *lpNumberOfBytesWritten = written ? nNumberOfBytesToWrite : 0;
    }
    Log("WriteFile(" + Handle(hFile) + ", " + Quoted(text.c_str()) + ") -> " +
        std::to_string(written));
    return written ? TRUE : FALSE;
}

void WINAPI OutputDebugStringA(LPCSTR lpOutputString) {
    M().debugger += lpOutputString;
    Log("OutputDebugStringA(" + Quoted(lpOutputString) + ")");
}
