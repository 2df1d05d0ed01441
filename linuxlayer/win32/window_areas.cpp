// GetWindowRect, GetClientRect and MoveWindow over the places and sizes the windows were
// given, and the minimised window's.
#include "linuxlayer/win32/window_areas.h"

#include "linuxlayer/control/trace.h"

#include <map>

namespace layer {
namespace {

// Keeps one map from window handle to rectangle and minimised flag, and answers the Win32 area
// calls from it. SetWindowArea creates or replaces an entry and ForgetWindowArea removes it; the
// queries in between only look entries up. A handle without an entry makes the three API calls
// fail with ErrorInvalidWindowHandle.
constexpr DWORD ErrorInvalidWindowHandle = 1400;

struct Area {
    // Left, top, right, bottom in one coordinate space; sizes are always derived by subtraction.
    RECT window;
    // A minimised window has no client area.
    bool minimised;
};

// Never destroyed, like the windows themselves.
std::map<HWND, Area>& WindowAreas() {
    static auto* areas = new std::map<HWND, Area>;
    return *areas;
}

// Null means no such window. The pointer is into the map's own entry, so it sees later changes and
// must not be used after ForgetWindowArea.
const RECT* AreaOf(HWND hWnd) {
    const auto area = WindowAreas().find(hWnd);
    return area != WindowAreas().end() ? &area->second.window : nullptr;
}

constexpr LONG MinimisedPosition = -32000;
constexpr LONG MinimisedWidth = 160;
constexpr LONG MinimisedHeight = 24;

// Gives position, then size: {10, 20, 650, 500} becomes "10,20 640x480".
std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " +
           std::to_string(r.right - r.left) + "x" + std::to_string(r.bottom - r.top);
}

} // namespace

// Also clears the minimised flag, so MoveWindow on a minimised window gives it a client area
// again.
void SetWindowArea(HWND hWnd, LONG x, LONG y, LONG width, LONG height) {
    WindowAreas()[hWnd] = {{x, y, x + width, y + height}, false};
}

void MinimiseWindowArea(HWND hWnd) {
    // Without this check, operator[] would add an entry and turn an unknown handle into a window.
    if (AreaOf(hWnd) != nullptr) {
        WindowAreas()[hWnd] = {{MinimisedPosition, MinimisedPosition,
                                MinimisedPosition + MinimisedWidth,
                                MinimisedPosition + MinimisedHeight},
                               true};
    }
}

bool IsMinimisedArea(HWND hWnd) {
    const auto area = WindowAreas().find(hWnd);
    return area != WindowAreas().end() && area->second.minimised;
}

void ForgetWindowArea(HWND hWnd) {
    WindowAreas().erase(hWnd);
}

bool IsMinimisedWindow(HWND hWnd) {
    const auto area = WindowAreas().find(hWnd);
    return area != WindowAreas().end() && area->second.minimised;
}

// Leaves width and height untouched when it returns false.
bool ClientAreaOf(HWND hWnd, LONG& width, LONG& height) {
    const RECT* area = AreaOf(hWnd);
    if (area == nullptr) {
        return false;
    }
    // operator[] inserts nothing here, as the lookup above has found the entry.
    const bool minimised = WindowAreas()[hWnd].minimised;
    width = minimised ? 0 : area->right - area->left;
    height = minimised ? 0 : area->bottom - area->top;
    return true;
}

} // namespace layer

using namespace layer;

// On failure lpRect is not written, and the trace line does not read it.
BOOL WINAPI GetClientRect(HWND hWnd, RECT* lpRect) {
    LONG width = 0;
    LONG height = 0;
    const bool found = ClientAreaOf(hWnd, width, height);
    if (found) {
        *lpRect = {0, 0, width, height};
    } else {
        SetLastError(ErrorInvalidWindowHandle);
    }
    Log("GetClientRect(" + Handle(hWnd) + ") -> " +
        (found ? std::to_string(lpRect->right) + "x" + std::to_string(lpRect->bottom) : "0"));
    return found ? TRUE : FALSE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, RECT* lpRect) {
    const RECT* area = AreaOf(hWnd);
    if (area != nullptr) {
        *lpRect = *area;
    } else {
        SetLastError(ErrorInvalidWindowHandle);
    }
    Log("GetWindowRect(" + Handle(hWnd) + ") -> " + (area != nullptr ? RectText(*area) : "0"));
    return area != nullptr ? TRUE : FALSE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
    // Checked first because SetWindowArea would create an entry for an unknown handle.
    const bool moved = AreaOf(hWnd) != nullptr;
    if (moved) {
        SetWindowArea(hWnd, X, Y, nWidth, nHeight);
    } else {
        SetLastError(ErrorInvalidWindowHandle);
    }
    Log("MoveWindow(" + Handle(hWnd) + ", " + std::to_string(X) + ", " + std::to_string(Y) +
        ", " + std::to_string(nWidth) + ", " + std::to_string(nHeight) + ", " +
        std::to_string(bRepaint) + ") -> " + std::to_string(moved));
    return moved ? TRUE : FALSE;
}
