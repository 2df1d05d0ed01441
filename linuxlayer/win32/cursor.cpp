// The Linux layer's cursor: the one the thread set and the display count, which decides
// whether the cursor shows.
#include "linuxlayer/control/cursor_control.h"
#include "linuxlayer/control/trace.h"

#include <string>
#include <windows.h>

namespace layer {
namespace {

struct Model {
    int displayCount = 0;
    HCURSOR cursor = nullptr;
};

constexpr DWORD ErrorInvalidWindowHandle = 1400;

Model& M() {
    static auto* model = new Model;
    return *model;
}

} // namespace

int CursorDisplayCount() {
    return M().displayCount;
}

} // namespace layer

using namespace layer;

HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
    Log("SetCursor(" + Handle(hCursor) + ")");
    const HCURSOR previous = M().cursor;
    M().cursor = hCursor;
    // As Wine's, whose look-up of the null cursor leaves ERROR_INVALID_WINDOW_HANDLE.
    if (hCursor == nullptr) {
        SetLastError(ErrorInvalidWindowHandle);
    }
    return previous;
}

int WINAPI ShowCursor(BOOL bShow) {
    M().displayCount += bShow ? 1 : -1;
    Log("ShowCursor(" + std::to_string(bShow) + ") -> " + std::to_string(M().displayCount));
    return M().displayCount;
}
