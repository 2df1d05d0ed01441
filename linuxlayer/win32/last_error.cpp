// The Linux layer's last error: the thread's one code, which the models' failing calls
// set and GetLastError reads, as Windows keeps it per thread.
#include <windows.h>

namespace {

DWORD& LastError() {
    static DWORD code = 0;
    return code;
}

} // namespace

DWORD WINAPI GetLastError() {
    return LastError();
}

void WINAPI SetLastError(DWORD dwErrCode) {
    LastError() = dwErrCode;
}
