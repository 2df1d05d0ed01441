// GetClientRect over the sizes the windows were given.
#include "linuxlayer/client_area.h"

#include "linuxlayer/event_log.h"
#include "linuxlayer/win32_model.h"

#include <map>

namespace layer {
namespace {

struct Size {
    LONG width;
    LONG height;
};

// Never destroyed, like the windows themselves.
std::map<HWND, Size>& ClientAreas() {
    static auto* areas = new std::map<HWND, Size>;
    return *areas;
}

} // namespace

void SetClientArea(HWND hWnd, LONG width, LONG height) {
    // A second call for the same window replaces its size.
    ClientAreas()[hWnd] = {width, height};
}

// Entries are not erased here, so the liveness test keeps a destroyed window's old size from being
// reported. On false, width and height stay as they were.
bool ClientAreaOf(HWND hWnd, LONG& width, LONG& height) {
    const auto area = ClientAreas().find(hWnd);
    if (!IsLiveWindow(hWnd) || area == ClientAreas().end())
        return false;
    width = area->second.width;
    height = area->second.height;
    return true;
}

} // namespace layer

using namespace layer;

BOOL WINAPI GetClientRect(HWND hWnd, RECT* lpRect) {
    LONG width = 0;
    LONG height = 0;
    const bool found = ClientAreaOf(hWnd, width, height);
    // The rectangle is written, and read back for the log, only when a size was found. An 800 by
    // 600 window gives {0, 0, 800, 600} and logs 800x600.
    if (found)
        *lpRect = {0, 0, width, height};
    Log("GetClientRect(" + Handle(hWnd) + ") -> " +
        (found ? std::to_string(lpRect->right) + "x" + std::to_string(lpRect->bottom) : "0"));
    return found ? TRUE : FALSE;
}
